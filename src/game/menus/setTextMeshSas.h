#pragma once
#include <string>

#include "platform/engine/Engine.h"

namespace eng {
class TextMesh;
}

namespace game {

// Wraps a text into lines for a 3D text.
class setTextMeshSas : public eng::Component {
public:
    static constexpr int kLineLength = 25;

    // Set in the scene.
    eng::Ref<eng::TextMesh> textMesh;
    std::string text;

    void Start() override;
    void setPos();

    // Word wrap: words (split at every space) are added to a line while it stays within lineLength
    // characters; a longer word stands alone and is never split.
    static std::string ResolveTextSize(const std::string& input, int lineLength);
};

}  // namespace game
