/*
 * Checks the race camera: its timed start sequence, its angle damping, the place where each view
 * settles, its reaction to blockers, the random change of view and its behaviour in a pause.
 * CameraTest gives it a rider to follow and the two start panels, and the tests step frames and
 * read the transform back. The view is chosen by the class-wide camCounter, which tests set
 * directly. Camera tests first step one frame where the setup must be over before they change the
 * view or the angles. The start sequence builds its own engine for each case, because it can be
 * watched only once per camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"

namespace rivals_test {
namespace {

using game::MotorCamera;

// The rider stands still at z = 100, so the expected camera places are plain offsets from a fixed
// point.
class CameraTest : public RaceFixture {
protected:
    eng::GameObject* rider = nullptr;
    eng::GameObject* traffic = nullptr;
    eng::GameObject* idle = nullptr;
    MotorCamera* cam = nullptr;

    void SetUp() override {
        // Comes first, since it resets the class-wide fields and creates the collision world
        // before any object exists.
        RaceFixture::SetUp();
        rider = &object("Player", {-12.0f, 0.0f, 100.0f}, "Player");
        traffic = &object("trafficPanel", {0, 0, 0});
        idle = &object("idlePanel", {0, 0, 0});
        cam = &object("Main Camera", {0, 0, 0}).AddComponent<MotorCamera>();
        // The target and both panels are set before the first frame, in which the camera hides the
        // panels.
        cam->target = rider;
        cam->trafficPanel = traffic;
        cam->idlePanel = idle;
    }
    // In degrees, and it may wrap at 360, so compare it through angleDiff and not by subtraction.
    float yaw() const { return cam->transform().eulerAngles().y; }
};

// Signed difference a - b of two angles, in (-180, 180].
float angleDiff(float a, float b) {
    // The remainder lies between -360 and 360, so one correction is enough: 10 - 350 is -340,
    // which becomes +20. Exactly -180 becomes +180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The opening of a race: the camera's start sequence with the race controller's start lamps, in the
// clock the player sees; a pause (time scale 0) pushes every later step back by its length.
TEST_F(CameraTest, StartSequenceTimings) {
    struct Case {
        // Measured on the scaled clock, which stands still in a pause, whereas the events are
        // recorded on the unscaled one.
        float pauseAt;  // game time; < 0: no pause
        int pauseFrames;
    };
    const Case cases[] = {{-1.0f, 0}, {1.0f, 60}, {3.0f, 30}, {3.8f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pause at " + std::to_string(c.pauseAt));
        game::resetClassWideFields();
        eng::Engine e(7);
        e.log().setEcho(false);
        auto& t = e.CreateObject("trafficPanel");
        auto& i = e.CreateObject("idlePanel");
        auto& lights = e.CreateObject("trafficlight");
        // Lamp 0 starts lit and the others dark, so an active lamp 1, 2 or 3 means the sequence
        // has reached it.
        for (int l = 0; l < 4; ++l) e.CreateObject("lamp" + std::to_string(l), &lights).SetActive(l == 0);
        auto& m = e.CreateObject("Main Camera").AddComponent<MotorCamera>();
        m.trafficPanel = &t;
        m.idlePanel = &i;
        auto& gui = e.CreateObject("GUI").AddComponent<game::SimpleGUI>();
        gui.trafficlight = &lights;
        gui.idlePanel = &i;
        e.step(kFrame);
        // The start of every delay. No pause has happened yet, so scaled and unscaled time have
        // run alike up to here.
        const float setupAt = e.time().unscaledTime();
        EXPECT_FALSE(t.activeSelf());
        EXPECT_FALSE(i.activeSelf());
        EXPECT_EQ(MotorCamera::camCounter, 1);

        // The order must match the delays below, as both are indexed by the same number; kEvents
        // is their count.
        enum { Panel, Lamp1, Lamp2, Lamp3, Idle, Controls, Release, kEvents };
        const float delays[kEvents] = {2.0f, 2.5f, 3.0f, 3.5f, 3.5f, 3.5f, 4.0f};
        auto happened = [&](int event) {
            switch (event) {
                case Panel: return t.activeSelf();
                case Lamp1: return lights.child(1).activeSelf();
                case Lamp2: return lights.child(2).activeSelf();
                case Lamp3: return lights.child(3).activeSelf();
                case Idle: return i.activeSelf();
                case Controls: return MotorCamera::isactivecontrols;
                default: return MotorCamera::isGameStart;
            }
        };
        float seenAt[kEvents];
        // -1 marks an event not seen yet. One that never happens keeps it and fails the time check
        // at the end.
        for (float& s : seenAt) s = -1.0f;
        bool paused = false;
        const float pause = c.pauseFrames * static_cast<float>(kFrame);
        // Leaves room for the last event at 4 s plus the longest pause of 60 frames, 2 s.
        while (e.time().unscaledTime() < 8.0f) {
            if (c.pauseAt >= 0 && !paused && e.time().time() >= c.pauseAt) {
                paused = true;
                bool before[kEvents];
                for (int ev = 0; ev < kEvents; ++ev) before[ev] = happened(ev);
                // Steps still advance the unscaled clock, but game time stands still, so no event
                // may appear during the pause.
                e.time().setTimeScale(0.0f);
                for (int f = 0; f < c.pauseFrames; ++f) e.step(kFrame);
                for (int ev = 0; ev < kEvents; ++ev) EXPECT_EQ(happened(ev), before[ev]) << "held during the pause: " << ev;
                e.time().setTimeScale(1.0f);
            }
            e.step(kFrame);
            for (int ev = 0; ev < kEvents; ++ev)
                if (seenAt[ev] < 0 && happened(ev)) seenAt[ev] = e.time().unscaledTime();
        }
        // Due in game time from the setup; seen in the frame that reaches the moment.
        const float frame = static_cast<float>(kFrame) + 1e-4f;
        for (int ev = 0; ev < kEvents; ++ev) {
            const float due = setupAt + delays[ev];
            // Only events still due when the pause begins are moved. With the pause at 3.8 that is
            // the release alone, which comes 15 frames, 0.5 s, later.
            const float expected = due + (c.pauseAt >= 0.0f && c.pauseAt < due ? pause : 0.0f);
            // Centred half a frame late with half a frame of tolerance: the event may show from
            // its due time up to one frame after it, but not early.
            EXPECT_NEAR(seenAt[ev], expected + frame / 2, frame / 2) << "event " << ev;
        }
    }
}

// The damping step on its own: the short way round, no overshoot, frozen at frame time 0.
TEST(CameraDamping, ShortWayRound) {
    const float dt = static_cast<float>(kFrame);
    struct Case {
        float current, goal, velocity, smooth, dt;
        // The result is not wrapped to 0..360: from 350 towards 10 it goes on above 350.
        float lo, hi;  // the result lies in [lo, hi]
        int velocitySign;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 0.0f, 1.0f, dt, 350.001f, 351.0f, +1},
        {1.0f, 359.0f, 0.0f, 1.0f, dt, 0.9f, 0.9999f, -1},
        {10.0f, 190.0f, 0.0f, 1.0f, dt, 10.001f, 12.0f, +1},   // exactly half way round: +180
        {180.0f, 0.0f, 0.0f, 0.5f, dt, 180.001f, 182.0f, +1},  // -180 counts as +180
        {10.0f, 10.0f, 0.0f, 1.0f, dt, 10.0f, 10.0f, 0},
        {40.0f, 10.0f, 7.0f, 1.0f, 0.0f, 40.0f, 40.0f, +1},  // frame time 0: still, velocity kept
        {10.0f, 10.0f, 5.0f, 1.0f, 0.0f, 10.0f, 10.0f, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.goal));
        float v = c.velocity;
        // v goes in as the present turning speed and comes back updated; it has to be kept between
        // calls for the motion to continue.
        const float r = MotorCamera::dampAngle(c.current, c.goal, v, c.smooth, c.dt);
        EXPECT_GE(r, c.lo);
        EXPECT_LE(r, c.hi);
        if (c.velocitySign > 0) {
            EXPECT_GT(v, 0.0f);
        } else if (c.velocitySign < 0) {
            EXPECT_LT(v, 0.0f);
        } else {
            EXPECT_EQ(v, 0.0f);
        }
        if (c.dt == 0.0f) {
            // With no frame time the velocity must be exactly the old one, not just of the same
            // sign, or a pause would change the turn that follows.
            EXPECT_EQ(v, c.velocity);
        }
    }
    // Followed through: 350 -> 10 arrives at 370 from below and stops there.
    float v = 0.0f, a = 350.0f, last = a;
    // 600 frames are 20 s against a smoothing time of 1 s, ample time to settle.
    for (int i = 0; i < 600; ++i) {
        a = MotorCamera::dampAngle(a, 10.0f, v, 1.0f, dt);
        // Together with the upper limit this rules out swinging back as well as passing the goal.
        ASSERT_GE(a, last);
        ASSERT_LE(a, 370.0f);
        last = a;
    }
    EXPECT_NEAR(a, 370.0f, 1e-3f);
}

TEST_F(CameraTest, FollowsTheShortWayRound) {
    frames(1);
    cam->transform().setEulerAngles({0.0f, 350.0f, 0.0f});
    rider->transform().setEulerAngles({0.0f, 10.0f, 0.0f});
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // Measured from the starting yaw, the short way runs from 0 to +20. A turn the long way
        // would go negative in its first frames and fail at once.
        const float d = angleDiff(yaw(), 350.0f);
        ASSERT_GE(d, 0.0f) << "frame " << i << " yaw " << yaw();
        ASSERT_LE(d, 20.01f) << "frame " << i << " yaw " << yaw();
    }
    EXPECT_NEAR(angleDiff(yaw(), 10.0f), 0.0f, 0.05f);
}

// Where each view settles with the rider riding along +z.
TEST_F(CameraTest, ViewsSettle) {
    struct Case {
        int view;
        glm::vec3 position;  // relative to the rider
        float pitch, yaw;
    };
    const Case cases[] = {{1, {0, 1, -3}, 0, 0},
                          {2, {-3, 0.5f, 1}, 0, 90},
                          {3, {0, 4.5f, 1}, 90, 0},
                          {4, {0, 1, 4}, 0, 180},  // the finish: in front, looking back
                          {1, {0, 1, -3}, 0, 0}};  // leaving the top view levels at once
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        MotorCamera::camCounter = c.view;
        // View 1 gets a single frame first, because its pitch must be level immediately; position
        // and yaw then have 300 frames, 10 s, to settle.
        frames(c.view == 1 ? 1 : 300);
        if (c.view == 1) {
            EXPECT_NEAR(cam->transform().eulerAngles().x, 0.0f, 1e-3f);
            frames(300);
        }
        const glm::vec3 rel = cam->transform().position() - rider->transform().position();
        EXPECT_NEAR(rel.x, c.position.x, 0.02f);
        EXPECT_NEAR(rel.y, c.position.y, 0.02f);
        EXPECT_NEAR(rel.z, c.position.z, 0.02f);
        EXPECT_NEAR(angleDiff(cam->transform().eulerAngles().x, c.pitch), 0.0f, 0.5f);
        // Looking straight down, yaw and roll turn about the same axis, so the yaw read from the
        // Euler angles says nothing there.
        if (c.view != 3) {
            EXPECT_NEAR(angleDiff(yaw(), c.yaw), 0.0f, 0.05f);
        }
    }
}

// Something on a blocking layer between the rider and the camera pulls the camera in front of it.
TEST_F(CameraTest, LineOfSight) {
    struct Case {
        // One bit per layer: 1 << 8 lets layer 8 block and ignores layer 9, 0 lets nothing block.
        uint32_t mask;
        int blockerLayer;
        float cameraZ;
    };
    const Case cases[] = {{1u << 8, 8, 98.6f}, {0u, 8, 97.0f}, {1u << 8, 9, 97.0f}, {0xffffffffu, 9, 98.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " layer " + std::to_string(c.blockerLayer));
        cam->lineOfSightMask = c.mask;
        // Centred at 98.5 and 0.2 thick, so the face towards the rider is at 98.6. A blocked
        // camera stops there, a free one stays 3 behind the rider at 97.
        eng::GameObject& wall = box("wall", {-12.0f, 1.0f, 98.5f}, {4.0f, 4.0f, 0.2f});
        wall.setLayer(c.blockerLayer);
        frames(2);
        EXPECT_NEAR(cam->transform().position().z, c.cameraZ, 1e-3f);
        EXPECT_NEAR(cam->transform().position().y, 1.0f, 1e-4f);
        engine.Destroy(wall);
        // Lets the removal take effect, so that the old wall cannot block the next case.
        frames(1);
    }
}

// The camera button draws 1..3, draws once more on a repeat and keeps the second draw.
TEST_F(CameraTest, CamViewRedrawsOnce) {
    frames(1);
    int repeats[5] = {};
    for (int prev = 1; prev <= 4; ++prev)
        for (uint64_t seed = 1; seed <= 900; ++seed) {
            engine.random().setSeed(seed);
            // Starts from the same seed, so it yields the very numbers CamView is about to draw
            // and can foretell the view.
            eng::Random copy(seed);
            // The upper bound is excluded, so this gives 1, 2 or 3.
            int expect = copy.Range(1, 4);
            if (expect == prev) expect = copy.Range(1, 4);
            MotorCamera::camCounter = prev;
            cam->CamView();
            ASSERT_EQ(cam->prev, prev);
            ASSERT_EQ(MotorCamera::camCounter, expect) << "seed " << seed;
            // Equal next values show that CamView used as many draws as the copy: two on a repeat
            // and one otherwise.
            ASSERT_EQ(engine.random().Range(0, 1 << 20), copy.Range(0, 1 << 20)) << "draws used, seed " << seed;
            repeats[prev] += MotorCamera::camCounter == prev;
        }
    EXPECT_EQ(repeats[4], 0) << "the finish view is never drawn";
    for (int prev = 1; prev <= 3; ++prev) {
        // The old view stays only if both draws hit it, 1/3 * 1/3, so about 100 times; the limits
        // leave wide room for chance.
        EXPECT_GT(repeats[prev], 60) << prev;  // about 1/9 of 900
        EXPECT_LT(repeats[prev], 140) << prev;
    }
}

TEST_F(CameraTest, PauseHoldsTheCamera) {
    frames(1);
    // Asks for a half turn to face the rider from the front. After ten frames the camera is in the
    // middle of it, so there is a velocity for the pause to hold.
    MotorCamera::camCounter = 4;
    frames(10);
    ASSERT_NE(cam->yVelocity, 0.0f);
    engine.time().setTimeScale(0.0f);
    const glm::vec3 pos = cam->transform().position();
    const float y = yaw(), v = cam->yVelocity;
    frames(20);
    EXPECT_NEAR(glm::length(cam->transform().position() - pos), 0.0f, 1e-4f);
    EXPECT_NEAR(yaw(), y, 1e-3f);
    // Compared exactly: the turn must go on afterwards with the speed it had.
    EXPECT_EQ(cam->yVelocity, v);
    engine.time().setTimeScale(1.0f);
    frames(1);
    // The camera must move again in the first frame after the pause, so it was held and not
    // stopped for good.
    EXPECT_NE(yaw(), y);
}

}  // namespace
}  // namespace rivals_test
