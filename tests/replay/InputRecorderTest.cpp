// What the recorder writes plays back into the snapshots the player's source gave, frame by
// frame: the awkward cases of a window's devices included (a tap within one frame, a finger
// lifted and put down again, a key pressed and let go between two frames, a press while held).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/InputRecorder.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/engine/Log.h"

namespace {

using eng::InputSnapshot;
using eng::KeyCode;
using eng::RawTouch;

// Gives the snapshots it was made with, one a frame.
struct Frames : eng::InputSource {
    std::vector<InputSnapshot> frames;
    InputSnapshot poll(int frame, eng::Log&) override {
        return frame >= 1 && frame <= static_cast<int>(frames.size()) ? frames[static_cast<size_t>(frame - 1)]
                                                                     : InputSnapshot{};
    }
};

size_t k(KeyCode key) { return static_cast<size_t>(key); }

InputSnapshot held(std::initializer_list<RawTouch> touches = {}) {
    InputSnapshot s;
    s.touches = touches;
    return s;
}

void expectSame(const InputSnapshot& played, const InputSnapshot& given, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(played.touches.size(), given.touches.size());
    for (size_t i = 0; i < given.touches.size(); ++i) {
        EXPECT_EQ(played.touches[i].fingerId, given.touches[i].fingerId);
        EXPECT_EQ(played.touches[i].position, given.touches[i].position);
        EXPECT_EQ(played.touches[i].state, given.touches[i].state);
    }
    EXPECT_EQ(played.keysHeld, given.keysHeld);
    EXPECT_EQ(played.keysPressed, given.keysPressed);
    EXPECT_EQ(played.mousePosition, given.mousePosition);
    EXPECT_EQ(played.mouseHeld, given.mouseHeld);
    EXPECT_EQ(played.mousePressed, given.mousePressed);
    EXPECT_EQ(played.acceleration, given.acceleration);
    EXPECT_EQ(played.buttonPresses, given.buttonPresses);
}

TEST(InputRecorder, WhatItWritesPlaysBackIntoTheSameSnapshots) {
    const RawTouch down0{0, {100.25f, 200.5f}, RawTouch::State::Down};
    std::vector<InputSnapshot> f(9);
    // 1: a finger down, Up pressed and held, a tilt of a float that needs all its digits.
    f[0] = held({down0});
    f[0].keysHeld.set(k(KeyCode::UpArrow));
    f[0].keysPressed.set(k(KeyCode::UpArrow));
    f[0].acceleration = {0.1f / 3.0f, -0.6f, -0.8f};
    // 2: the finger moves; B tapped between two frames; a button pressed by name.
    f[1] = held({{0, {110.0f, 200.5f}, RawTouch::State::Down}});
    f[1].keysHeld.set(k(KeyCode::UpArrow));
    f[1].keysPressed.set(k(KeyCode::B));
    f[1].buttonPresses = {"PlayButton"};
    f[1].acceleration = f[0].acceleration;
    // 3: the finger lifted and down again; finger 1 tapped within the frame; Up pressed again while held.
    f[2] = held({{0, {110.0f, 200.5f}, RawTouch::State::Lifted}, {1, {5.0f, 6.0f}, RawTouch::State::Lifted},
                 {0, {300.0f, 40.0f}, RawTouch::State::Down}});
    f[2].keysHeld.set(k(KeyCode::UpArrow));
    f[2].keysPressed.set(k(KeyCode::UpArrow));
    f[2].acceleration = f[0].acceleration;
    // 4: the finger taken away elsewhere; the mouse moves and its button clicks within the frame.
    f[3] = held({{0, {310.0f, 40.0f}, RawTouch::State::Canceled}});
    f[3].keysHeld.set(k(KeyCode::UpArrow));
    f[3].mousePosition = {640.0f, 360.0f};
    f[3].mousePressed[0] = true;
    f[3].acceleration = f[0].acceleration;
    // 5: the right button held; Up let go.
    f[4].mousePosition = {640.0f, 360.0f};
    f[4].mouseHeld[2] = true;
    f[4].mousePressed[2] = true;
    f[4].acceleration = f[0].acceleration;
    // 6-9: nothing changes, then the button comes up and a finger is lost without a word.
    for (int i = 5; i < 9; ++i) {
        f[static_cast<size_t>(i)].mousePosition = {640.0f, 360.0f};
        f[static_cast<size_t>(i)].acceleration = f[0].acceleration;
    }
    f[5].mouseHeld[2] = true;
    f[6] = f[5];
    f[6].touches = {down0};
    f[7].mousePosition = f[8].mousePosition = {640.0f, 360.0f};

    auto frames = std::make_unique<Frames>();
    frames->frames = f;
    eng::InputRecorder recorder(std::move(frames));
    eng::Log log;
    log.setEcho(false);
    for (int frame = 1; frame <= 9; ++frame) recorder.poll(frame, log);

    eng::InputScript script = eng::InputScript::parse(recorder.lines(), log);
    ASSERT_EQ(script.errorCount(), 0) << recorder.lines();
    eng::ScriptedInputSource playback(std::move(script));
    for (int frame = 1; frame <= 9; ++frame) {
        InputSnapshot played = playback.poll(frame, log);
        InputSnapshot given = f[static_cast<size_t>(frame - 1)];
        // A finger the source stopped reporting comes back from the script as lifted where it was.
        if (frame == 8) given.touches = {{0, down0.position, RawTouch::State::Lifted}};
        expectSame(played, given, frame);
    }
    EXPECT_FALSE(log.contains("input script line")) << "playback warned";
}

}  // namespace
