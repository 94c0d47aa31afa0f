#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace eng {

// A text standing in the 3D world, centred on its object. Each character is half a character size
// wide and each line one character size high, before the object's world scale.
class TextMesh : public Component {
public:
    static constexpr float kCharacterWidth = 0.5f;
    static constexpr float kLineHeight = 1.0f;

    std::string text;
    float characterSize = 1.0f;
    glm::vec4 color{1.0f};

    // World-space box of the text (axis-aligned, ignoring rotation; no depth).
    Bounds bounds() const;
    // Characters of the longest line (UTF-8 aware) and number of lines; an empty text has 0 lines.
    static int longestLine(const std::string& text);
    static int lineCount(const std::string& text);
};

}  // namespace eng
