#pragma once
#include "platform/engine/Engine.h"

namespace game {

// The rider's shadow: while the rider moves, its picture alternates between two frames every
// quarter of a second.
class flipTexture : public eng::Component {
public:
    static constexpr const char* kShadowA = "bicycle_shadow4";
    static constexpr const char* kShadowB = "bicycle_shadow5";
    static constexpr float kFlipEvery = 0.25f;

    bool isFlip = false;

    void Start() override;
    void Update() override;
    void reset();
    void flip();

private:
    void show(const char* picture);
};

}  // namespace game
