#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace eng {
class Image;
}

namespace game {

// The loading screen: waits, shows its background, then loads the shop in the background while the
// bar fills and the little bicycle rides along it.
class splashTexture : public eng::Component {
public:
    static constexpr float kPanelDelay = 2.0f;
    static constexpr float kLoadDelay = 2.0f;
    // How far the bicycle picture travels from its start when loading completes.
    static constexpr float kBikeTravel = 550.0f;

    // Scene references.
    eng::Ref<eng::Image> loadingBar;
    eng::Ref<eng::GameObject> bike;
    eng::Ref<eng::GameObject> BgPanel;
    eng::Ref<eng::GameObject> Fpstext;

    float startingPoint = 0.0f;
    std::string levelname;
    // Absent until loading begins.
    std::shared_ptr<eng::AsyncOperation> async;

    void Start() override;
    void Update() override;

    // Delayed calls.
    void ObjectOn();
    void LoadScene();
};

}  // namespace game
