#include <gtest/gtest.h>

#include "input/FakeInputSource.h"

using namespace eng;

namespace {

RawTouch down(int id, float x, float y) { return {id, {x, y}, RawTouch::State::Down}; }
RawTouch lifted(int id, float x, float y) { return {id, {x, y}, RawTouch::State::Lifted}; }
RawTouch canceled(int id, float x, float y) { return {id, {x, y}, RawTouch::State::Canceled}; }

}  // namespace

TEST(InputTouches, PhasesOverFramesAndEndReportedOnce) {
    FakeInputRig rig;
    Input& in = rig.input();

    rig.source->state.touches = {down(0, 100, 200)};
    rig.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(0));

    rig.step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    rig.source->state.touches = {down(0, 110, 205), down(1, 500, 50)};
    rig.step();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(10, 5));
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(110, 205));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);

    // Finger 0 lifts, finger 1 is taken away by the system.
    rig.source->state.touches = {lifted(0, 110, 205), canceled(1, 500, 50)};
    rig.step();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);

    rig.step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTouches, FingerVanishingOrTappedWithinOnePollStillEnds) {
    FakeInputRig rig;
    Input& in = rig.input();

    // A tap that began and ended between two polls: Began, then Ended, then gone.
    rig.source->state.touches = {lifted(3, 10, 10)};
    rig.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    rig.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    rig.step();
    EXPECT_EQ(in.touchCount(), 0);

    // A backend that simply stops reporting a finger: it has lifted.
    rig.source->state.touches = {down(4, 20, 20)};
    rig.step();
    rig.source->state.touches.clear();
    rig.step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(20, 20));
}

TEST(InputTouches, BadIndexLogsAndGivesNoFinger) {
    FakeInputRig rig;
    rig.step();
    const Touch t = rig.input().GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(rig.engine.log().contains("no touch with index 0"));
}

TEST(InputKeys, DownHeldUpOverFrames) {
    FakeInputRig rig;
    Input& in = rig.input();
    struct Frame {
        bool held;
        bool pressed;  // went down between polls
        bool expectDown, expectHeld, expectUp;
    };
    const Frame frames[] = {
        {true, true, true, true, false},     // goes down
        {true, false, false, true, false},   // held
        {false, false, false, false, true},  // comes up
        {false, false, false, false, false},
        {false, true, true, true, false},    // tapped within one poll: held for this frame ...
        {false, false, false, false, true},  // ... and up in the next
    };
    int i = 0;
    for (const Frame& f : frames) {
        rig.source->hold(KeyCode::Escape, f.held);
        rig.source->state.keysPressed.set(static_cast<size_t>(KeyCode::Escape), f.pressed);
        rig.step();
        SCOPED_TRACE("frame " + std::to_string(++i));
        EXPECT_EQ(in.GetKeyDown(KeyCode::Escape), f.expectDown);
        EXPECT_EQ(in.GetKey(KeyCode::Escape), f.expectHeld);
        EXPECT_EQ(in.GetKeyUp(KeyCode::Escape), f.expectUp);
        EXPECT_FALSE(in.GetKey(KeyCode::B));
    }
}

TEST(InputMouse, ButtonsDownHeldUpAndOutOfRange) {
    FakeInputRig rig;
    Input& in = rig.input();
    rig.source->state.mouseHeld[0] = true;
    rig.source->state.mousePressed[0] = true;
    rig.source->state.mousePosition = {640, 100};
    rig.step();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(640, 100));
    rig.step();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    rig.source->state.mouseHeld[0] = false;
    rig.step();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButton(-1));
    EXPECT_FALSE(in.GetMouseButtonDown(3));
}

namespace {

// Reads the axis in every physics tick, as the rider's steering does.
struct AxisReader : Component {
    float last = 0.0f;
    void FixedUpdate() override { last = input(engine()).GetAxis("Horizontal"); }
};

}  // namespace

TEST(InputAxis, HorizontalGlidesSnapsAndFallsBack) {
    FakeInputRig rig;
    Input& in = rig.input();
    // 3 units per second at 1/30 s: 0.1 per frame.
    auto stepWith = [&](bool left, bool right) {
        rig.source->hold(KeyCode::LeftArrow, left);
        rig.source->hold(KeyCode::D, right);
        rig.step();
        return in.GetAxis("Horizontal");
    };
    EXPECT_NEAR(stepWith(false, true), 0.1f, 1e-5);
    EXPECT_NEAR(stepWith(false, true), 0.2f, 1e-5);
    for (int i = 0; i < 20; ++i) stepWith(false, true);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
    // Reversing jumps through zero, then glides on.
    EXPECT_NEAR(stepWith(true, false), -0.1f, 1e-5);
    EXPECT_NEAR(stepWith(true, false), -0.2f, 1e-5);
    // Released: back to rest at the same rate, and no further.
    EXPECT_NEAR(stepWith(false, false), -0.1f, 1e-5);
    EXPECT_NEAR(stepWith(false, false), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(stepWith(false, false), 0.0f);
    // Both held: no direction.
    stepWith(true, true);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);

    EXPECT_FLOAT_EQ(in.GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(rig.engine.log().contains("no input axis named \"Jump\""));
}

TEST(InputAxis, UsesUnscaledTimeAndDoesNotDependOnWhenItIsRead) {
    // One engine reads the axis in every physics tick, the other only at the end.
    FakeInputRig reader, idle;
    reader.engine.CreateObject("rider").AddComponent<AxisReader>();
    for (FakeInputRig* rig : {&reader, &idle}) {
        rig->engine.time().setTimeScale(0.0f);  // paused: no physics ticks, the axis still moves
        rig->source->hold(KeyCode::RightArrow);
        for (int i = 0; i < 3; ++i) rig->step();
        rig->engine.time().setTimeScale(1.0f);
        for (int i = 0; i < 2; ++i) rig->step();
    }
    EXPECT_NEAR(reader.input().GetAxis("Horizontal"), 0.5f, 1e-5);
    EXPECT_NEAR(idle.input().GetAxis("Horizontal"), 0.5f, 1e-5);
    // The reader saw the value of its own frame in its last tick.
    EXPECT_NEAR(reader.engine.FindObjectOfType<AxisReader>()->last, 0.5f, 1e-5);
}

TEST(InputSampling, OncePerFrameWithFrameNumbersFromOne) {
    FakeInputRig rig;
    rig.input().sample();  // sampling early takes the first frame; the step does not poll again
    rig.step();
    rig.input().sample();
    rig.step();
    EXPECT_EQ(rig.source->polls, 2);
    EXPECT_EQ(rig.source->lastFrame, 2);
    EXPECT_EQ(rig.input().screenWidth(), rig.engine.app().screenWidth());
}
