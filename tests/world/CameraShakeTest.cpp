// The camera shake: around the rest position for its time, held still while the race is paused.
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "game/tools/CameraShake.h"

namespace worldtest {
namespace {

class CameraShakeTest : public WorldTest {
protected:
    eng::GameObject* rig = nullptr;
    eng::GameObject* lens = nullptr;
    game::CameraShake* shake = nullptr;
    const glm::vec3 rest{0.0f, 1.082f, -1.966f};

    void buildShake(float duration) {
        // The duration is captured by value because the scene function is stored in a member and
        // may outlive this call.
        content = [this, duration](eng::Engine& en) {
            rig = &en.CreateObject("CameraRig");
            lens = &en.CreateObject("Main Camera", rig);
            lens->transform().setLocalPosition(rest);
            shake = &lens->AddComponent<game::CameraShake>();
            shake->shakeDuration = duration;
        };
        build();
    }
    glm::vec3 offset() const { return lens->transform().localPosition() - rest; }
};

TEST_F(CameraShakeTest, WithoutTimeLeftEveryTickPutsTheCameraBack) {
    buildShake(0.0f);
    run(1);
    EXPECT_EQ(shake->camTransform.get(), lens);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f);
    EXPECT_FLOAT_EQ(shake->decreaseFactor, 1.0f);
    // Moved away by hand: with no time left a single tick has to undo this.
    lens->transform().setLocalPosition({5.0f, 5.0f, 5.0f});
    run(1);
    EXPECT_EQ(lens->transform().localPosition(), rest);
}

TEST_F(CameraShakeTest, ShakesForItsTimeWithinItsRadiusThenRests) {
    buildShake(2.0f);
    int shaking = 0;
    // Ninety frames are three seconds, one more than the shake lasts, so the checks after the loop
    // see the camera at rest.
    for (int i = 0; i < 90; ++i) {
        run(1);
        const float d = glm::length(offset());
        // The bound is the default shakeAmount of 0.7, with a little room for rounding.
        EXPECT_LE(d, 0.7f + 1e-4f);
        if (d > 0.0f) ++shaking;
    }
    // Two seconds of game time at 30 frames a second.
    EXPECT_NEAR(shaking, 60, 1);
    EXPECT_LE(shake->shakeDuration, 0.0f);
    EXPECT_EQ(lens->transform().localPosition(), rest);
}

TEST_F(CameraShakeTest, PauseHoldsTheCameraAndTheTimeLeft) {
    buildShake(2.0f);
    run(15);
    const float left = shake->shakeDuration;
    game::SimpleGUI::IsPause = true;
    e.time().setTimeScale(0.0f);
    run(20);
    // The camera was off its rest position when the pause came. It has to go back there, not
    // freeze at the last offset.
    EXPECT_EQ(lens->transform().localPosition(), rest);
    EXPECT_FLOAT_EQ(shake->shakeDuration, left);
    game::SimpleGUI::IsPause = false;
    e.time().setTimeScale(1.0f);
    run(1);
    EXPECT_GT(glm::length(offset()), 0.0f);
    // With decreaseFactor at 1, one frame takes exactly one frame's time off what was left before
    // the pause.
    EXPECT_NEAR(shake->shakeDuration, left - kFrame, 1e-5f);
}

TEST_F(CameraShakeTest, ReactivationTakesTheRestPositionAgain) {
    buildShake(0.0f);
    run(1);
    shake->setEnabled(false);
    const glm::vec3 moved{0.0f, 1.1f, -2.79f};
    // Moved while the component is off. If the first rest position were kept, the next tick would
    // put the camera back there, as the first test shows.
    lens->transform().setLocalPosition(moved);
    shake->setEnabled(true);
    run(1);
    EXPECT_EQ(lens->transform().localPosition(), moved);
}

}  // namespace
}  // namespace worldtest
