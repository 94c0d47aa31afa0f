#pragma once
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {
class Image;
}

namespace game {

// Makes a bump felt: the rider's health (hits left before the fall) as four bars in the HUD, and a
// red flash over the screen at every bump that costs health and at the fall. It only reads the
// rider's hit counter and the race flags: the rules stay the rider's.
class BumpFeedback : public eng::Component {
public:
    static constexpr float kFlashSeconds = 0.4f;
    static constexpr float kFlashAlpha = 0.45f;

    std::vector<eng::Ref<eng::Image>> healthBars;  // left to right; bar i lit while i <= hits left
    eng::Ref<eng::Image> flash;                     // full-screen red, see-through (scene reference)

    void Start() override;
    void Update() override;

    float flashLeft() const { return flashLeft_; }

private:
    void showHealth(int hitsLeft);
    int lastCounter_ = 0;
    bool lastFall_ = false;
    float flashLeft_ = 0.0f;
};

}  // namespace game
