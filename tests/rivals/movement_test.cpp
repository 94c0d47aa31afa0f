/*
 * Checks how a rival chooses its pace, sidesteps others and stops at the finish, by stepping a
 * small engine world frame by frame. The tests place a rival relative to a player object, write
 * the class-wide race fields directly, and compare its pace or position with values worked out
 * from the frame length. Setup happens in the rival's first frame, so a test that needs its own
 * starting pace runs a held frame before it sets one and releases the race. The table tests build
 * a new rival for each case and destroy it afterwards, because the race fields and the world
 * outlive the case.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "game/race/movement.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Rigidbody.h"

namespace rivals_test {
namespace {

using game::movement;
using game::playerControl;

// Adds to the bare world a player at z 100 and a factory for rivals that follow it.
class RivalTest : public RaceFixture {
protected:
    eng::GameObject* player = nullptr;

    void SetUp() override {
        // The base goes first: it resets the class-wide fields and prepares the physics world that
        // the player is then created in.
        RaceFixture::SetUp();
        player = &object("Player", {-12.0f, 0.0f, 100.0f}, "Player");
    }
    // A rival with its front point 0.5 ahead; set up (Start) and held at the line.
    movement& rival(const std::string& name, glm::vec3 position) {
        eng::GameObject& o = object(name, position, "cycle");
        eng::GameObject& front = engine.CreateObject(name + "_front", &o);
        // The front point is a child, so it moves with the rival: one at z 100 has its front at
        // 100.5, the origin that the probe cases measure from.
        front.transform().setLocalPosition({0.0f, 0.0f, 0.5f});
        auto& m = o.AddComponent<movement>();
        // Both links are set before a frame runs, so the rival's first frame already finds them.
        m.player = player;
        m.frontPoint = &front;
        return m;
    }
    // The flag is class-wide and stays up, so a test that goes on to build another rival has to
    // lower it again.
    void release() { game::MotorCamera::isGameStart = true; }
};

const float dt = static_cast<float>(kFrame);
// Gives the smoothed pace the tables expect: from 4 towards 8.00001 over one thirtieth of a second
// is about 4.1333.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// One racing frame of pacing for each situation of both tables.
TEST_F(RivalTest, PacingTables) {
    struct Case {
        const char* name;
        float riderSpeed;
        bool braking;
        float lead;  // rival z minus player z
        float pace;  // mySpeed before the frame
        float expectPace;
        float expectMove;
    };
    const float s = 8.0f;
    // A rival 5 or more behind speeds up towards the player's pace, and one 25 or 30 ahead slows
    // towards it; at -4.9 or 10 the pace is kept. Names differ in how they do it: bicycle1 creeps
    // to 4.1333, while bicycle4 takes 8.00001 at once and also jumps 0.5, moving 0.5 + 8.00001 /
    // 30 / 1.5, about 0.678. When the player brakes or crawls, 5.0 becomes 5.01, but 2.5 is lifted
    // straight to 4.0.
    const Case cases[] = {
        // named rivals: smoothed pace
        {"bicycle1", s, false, -6.0f, 4.0f, lerp(4.0f, s + 0.00001f, dt), lerp(4.0f, s + 0.00001f, dt) * dt / 1.5f},
        {"bicycle2", s, false, -5.0f, 4.0f, lerp(4.0f, s + 0.00001f, dt), lerp(4.0f, s + 0.00001f, dt) * dt / 1.5f},
        {"bicycle3", s, false, 30.0f, 10.0f, lerp(10.0f, s + 0.001f, dt), lerp(10.0f, s + 0.001f, dt) * dt},
        {"bicycle5", s, false, 10.0f, 6.0f, 6.0f, 6.0f * dt},  // keeps its pace, full move
        {"bicycle5", s, false, -4.9f, 6.0f, 6.0f, 6.0f * dt},
        // every other name: jumps when behind, two-thirds move always
        {"bicycle4", s, false, -5.0f, 4.0f, s + 0.00001f, 0.5f + (s + 0.00001f) * dt / 1.5f},
        {"bicycle10", s, false, -20.0f, 4.0f, s + 0.00001f, 0.5f + (s + 0.00001f) * dt / 1.5f},
        {"bicycle6", s, false, 25.0f, 10.0f, s + 0.01f, (s + 0.01f) * dt / 1.5f},
        {"bicycle7", s, false, 10.0f, 6.0f, 6.0f, 6.0f * dt / 1.5f},
        // the player brakes or crawls: rivals pull away, whatever their name
        {"bicycle1", s, true, -10.0f, 5.0f, 5.01f, 5.01f * dt / 1.5f},
        {"bicycle8", 2.0f, false, 40.0f, 5.0f, 5.01f, 5.01f * dt / 1.5f},
        {"bicycle2", 1.0f, false, 0.0f, 2.5f, 4.0f, 4.0f * dt / 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " lead " + std::to_string(c.lead));
        // The lead is added to the player's z of 100, so a lead of -6 puts the rival at 94.
        movement& m = rival(c.name, {-12.0f, 0.0f, 100.0f + c.lead});
        frames(1);  // setup while held
        EXPECT_FLOAT_EQ(m.mySpeed, 4.0f);
        // Setup has just put the pace at 4.0, so the case's own pace must be written after that
        // frame or it would be lost.
        m.mySpeed = c.pace;
        playerControl::speed = c.riderSpeed;
        playerControl::isBreak = c.braking;
        const float z0 = m.transform().position().z;
        release();
        frames(1);
        // Holding the race again keeps the next rival still during its setup frame, which would
        // otherwise already count as a racing frame.
        game::MotorCamera::isGameStart = false;
        EXPECT_NEAR(m.mySpeed, c.expectPace, 1e-5f);
        // The position gets a wider tolerance than the pace, since a float near 100 resolves steps
        // of only about 0.000008.
        EXPECT_NEAR(m.transform().position().z - z0, c.expectMove, 1e-4f);
        engine.Destroy(m.gameObject());
        frames(1);
    }
}

// The brake decides here, not the distance: level with a player at speed 10 the rival would
// otherwise have no cause to gain. The gain is a fixed step per frame and is not scaled by the
// frame time.
TEST_F(RivalTest, BrakingRaisesPaceEveryFrame) {
    movement& m = rival("bicycle1", {-12.0f, 0.0f, 100.0f});
    playerControl::isBreak = true;
    playerControl::speed = 10.0f;
    release();
    frames(10);
    // The first frame already rides: 4.0 from setup, then +0.01 per frame.
    EXPECT_NEAR(m.mySpeed, 4.10f, 1e-4f);
}

// Every hold of the race freezes the rival and stops its clip.
TEST_F(RivalTest, HeldWhileRaceIsNotRunning) {
    // Pointers let the loop raise one hold at a time, so each flag is shown to be enough by
    // itself.
    bool* flags[] = {&game::SimpleGUI::IsPause,   &game::SimpleGUI::isStop,   &game::SimpleGUI::isGameOver,
                     &game::SimpleGUI::isLevelclear, &game::SimpleGUI::isRevive, &game::SimpleGUI::isWatchVideo};
    movement& m = rival("bicycle1", {-12.0f, 0.0f, 100.0f});
    auto& anim = m.gameObject().AddComponent<eng::Animation>();
    anim.AddClip(eng::AnimationClip{"ride", 1.0f, nullptr, eng::WrapMode::Loop});
    anim.setDefaultClip("ride");
    // With automatic play off, a playing clip can only have been started by the rival, which gives
    // the checks below their meaning.
    anim.playAutomatically = false;
    playerControl::speed = 8.0f;
    frames(2);
    EXPECT_FALSE(anim.isPlaying()) << "before the start";
    EXPECT_FLOAT_EQ(m.transform().position().z, 100.0f);

    release();
    frames(1);
    EXPECT_TRUE(anim.IsPlaying("ride"));
    for (bool* flag : flags) {
        *flag = true;
        const glm::vec3 before = m.transform().position();
        frames(3);
        // The comparison is exact on all three axes, so even a tiny drift during the three held
        // frames fails.
        EXPECT_EQ(m.transform().position(), before);
        EXPECT_FALSE(anim.isPlaying());
        *flag = false;
        // One frame after the flag drops must both restart the clip and move the rival on.
        frames(1);
        EXPECT_TRUE(anim.isPlaying());
        EXPECT_GT(m.transform().position().z, before.z);
    }
}

// The three probes: ahead (dodge by the player's side, as far as the band's edge), left and right
// (band only).
TEST_F(RivalTest, ProbesSidestepRiders) {
    struct Case {
        const char* what;
        float rivalX;
        float playerX;
        glm::vec3 obstacle;  // offset from the rival's front point
        glm::vec3 size;
        const char* tag;
        float expectDx;
    };
    const glm::vec3 small(0.1f, 1.0f, 1.0f);
    // A sidestep is 0.2 a frame, cut short at the band, which runs from about -13.5 to -10.5: from
    // -13.4 only 0.0999 is left and from -10.6 only 0.1. Reach counts to the near face of the box.
    // Ahead, a face 0.3 away is seen and one 1.3 away is not; at the side, 0.25 is seen and 0.45
    // is not.
    const Case cases[] = {
        {"rider ahead, player right of -13.437", -12.0f, -12.0f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", -0.2f},
        {"player ahead", -12.0f, -12.0f, {0, 0, 0.5f}, {1, 1, 0.4f}, "Player", -0.2f},
        {"rider ahead, player far left", -12.0f, -13.6f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", 0.2f},
        {"rider ahead, stops at the band's left edge", -13.4f, -12.0f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", -0.0999f},
        {"rider ahead, stops at the band's right edge", -10.6f, -13.6f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", 0.1f},
        {"rider ahead outside the band: no further out", -14.0f, -12.0f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", 0.0f},
        {"rider ahead outside the band: back towards it", -14.0f, -13.6f, {0, 0, 0.5f}, {1, 1, 0.4f}, "cycle", 0.2f},
        {"scenery ahead", -12.0f, -12.0f, {0, 0, 0.5f}, {1, 1, 0.4f}, "Untagged", 0.0f},
        {"rider ahead out of reach", -12.0f, -12.0f, {0, 0, 1.5f}, {1, 1, 0.4f}, "cycle", 0.0f},
        {"rider on the left", -12.0f, -12.0f, {-0.3f, 0, 0}, small, "cycle", 0.2f},
        {"rider on the left, out of band", -10.4f, -12.0f, {-0.3f, 0, 0}, small, "cycle", 0.0f},
        {"rider on the right", -12.0f, -12.0f, {0.3f, 0, 0}, small, "Player", -0.2f},
        {"rider on the right, at the band edge", -13.5f, -12.0f, {0.3f, 0, 0}, small, "cycle", 0.0f},
        {"rider on the right, out of reach", -12.0f, -12.0f, {0.5f, 0, 0}, small, "cycle", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player sits well behind (its own box would be in no probe's way); the brake keeps the pace simple.
        player->transform().setPosition({c.playerX, 0.0f, 50.0f});
        playerControl::isBreak = true;
        movement& m = rival("bicycle1", {c.rivalX, 0.0f, 100.0f});
        // The 100.5 is the front point's z, so the case's offset counts from there and not from
        // the rival's centre.
        eng::GameObject& other =
            box("other", glm::vec3(c.rivalX, 0.0f, 100.5f) + c.obstacle, c.size, c.tag);
        frames(1);
        release();
        frames(1);
        game::MotorCamera::isGameStart = false;
        EXPECT_NEAR(m.transform().position().x - c.rivalX, c.expectDx, 1e-5f);
        engine.Destroy(m.gameObject());
        // A box left standing would be in the way of the next case's probes.
        engine.Destroy(other);
        frames(1);
    }
}

// A rider straight ahead keeps pushing the rival aside frame after frame.
TEST_F(RivalTest, RiderAheadPushesAsideEveryFrame) {
    player->transform().setPosition({-12.0f, 0.0f, 50.0f});
    playerControl::isBreak = true;
    movement& m = rival("bicycle1", {-12.0f, 0.0f, 100.0f});
    // The near face is at 100.8, 0.3 from the front point, and three frames of riding cover about
    // 0.27, so the box stays ahead. Its width of 2 reaches from -13 to -11, so the rival is still
    // behind it after sidestepping.
    box("ahead", {-12.0f, 0.0f, 101.0f}, {2.0f, 1.0f, 0.4f}, "cycle");
    release();
    frames(3);
    EXPECT_NEAR(m.transform().position().x, -12.6f, 1e-4f);
}

// Contacts: a bump moves the rival away from the other rider inside the band; the finish stops it
// 2.5 s after the touch.
TEST_F(RivalTest, BumpAndFinishContacts) {
    struct Case {
        float rivalX;
        float otherX;
        const char* tag;
        float expectDx;
    };
    // The push is 0.2 away from the other rider: one on the left at -12.3 sends the rival right,
    // one at -11.7 sends it left. An untagged object does nothing.
    const Case cases[] = {{-12.0f, -12.3f, "Player", 0.2f},
                          {-12.0f, -11.7f, "cycle", -0.2f},
                          {-10.3f, -10.6f, "Player", 0.0f},  // outside the band
                          {-12.0f, -12.3f, "Untagged", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.otherX));
        movement& m = rival("bicycle1", {c.rivalX, 0.0f, 100.0f});
        m.gameObject().AddComponent<eng::BoxCollider>().size = {0.4f, 1.0f, 1.0f};
        m.gameObject().AddComponent<eng::Rigidbody>();
        // Starting 20 ahead keeps the two apart at first. Moved to z 100, the boxes are 0.4 wide
        // with centres 0.3 apart, so they overlap by 0.1. The race is not released, so the shift
        // comes from the contact and not from the probes.
        eng::GameObject& other = object("bumper", {c.otherX, 0.0f, 120.0f}, c.tag);
        other.AddComponent<eng::BoxCollider>().size = {0.4f, 1.0f, 1.0f};
        frames(1);  // held: no movement, apart and synced
        other.transform().setPosition({c.otherX, 0.0f, 100.0f});
        frames(1);
        EXPECT_NEAR(m.transform().position().x - c.rivalX, c.expectDx, 1e-5f);
        engine.Destroy(m.gameObject());
        engine.Destroy(other);
        frames(1);
    }
}

TEST_F(RivalTest, StopsForGood2_5sAfterTouchingTheFinish) {
    playerControl::isBreak = true;
    movement& m = rival("bicycle2", {-12.0f, 0.0f, 100.0f});
    m.gameObject().AddComponent<eng::BoxCollider>().size = {0.4f, 1.0f, 1.0f};
    m.gameObject().AddComponent<eng::Rigidbody>();
    // The near face is at 100.9 and the rival's box ends at 100.5; at about 0.09 a frame the touch
    // comes after some five frames. The box keeps the default tag, so its name is what marks it as
    // the finish.
    box("Level FinishLine", {-12.0f, 0.0f, 101.0f}, {10.0f, 4.0f, 0.2f});
    release();
    float touched = -1.0f;
    // The pending delay call is the sign of the touch. The cap of 200 frames ends the loop if the
    // touch never comes.
    for (int i = 0; i < 200 && touched < 0.0f; ++i) {
        frames(1);
        if (m.IsInvoking(&movement::delay)) touched = engine.time().time();
    }
    ASSERT_GT(touched, 0.0f) << "never touched the finish";
    while (engine.time().time() < touched + 2.4f) frames(1);
    // The wait overshoots 2.4 s by at most one frame of 0.033, so even after the extra frame below
    // about 2.467 s have passed, still short of 2.5.
    EXPECT_FALSE(m.isStop);
    const float zBefore = m.transform().position().z;
    frames(1);
    EXPECT_GT(m.transform().position().z, zBefore) << "still riding before 2.5 s";
    while (engine.time().time() < touched + 2.5f + 0.05f) frames(1);
    EXPECT_TRUE(m.isStop);
    const float zStop = m.transform().position().z;
    // A full second passes with the race released, so isStop is what keeps the rival in place.
    frames(30);
    EXPECT_FLOAT_EQ(m.transform().position().z, zStop);
}

}  // namespace
}  // namespace rivals_test
