// The page's animation frames come at the display's rate; the game's frames keep the scene's rate.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/web/FrameSchedule.h"

namespace {

struct Ran {
    int frames = 0;
    std::vector<double> seconds;
};

// Calls the schedule every callbackMs for durationMs at the given rate.
Ran drive(eng::FrameSchedule& s, double callbackMs, double durationMs, int fps, double startMs = 1000.0) {
    Ran ran;
    const int callbacks = static_cast<int>(durationMs / callbackMs + 0.5);
    for (int i = 0; i < callbacks; ++i) {
        const double t = startMs + i * callbackMs;
        const double seconds = s.due(t, fps);
        if (seconds < 0.0) continue;
        ++ran.frames;
        ran.seconds.push_back(seconds);
    }
    return ran;
}

TEST(FrameSchedule, KeepsTheScenesRateWhateverTheDisplaysRate) {
    struct Case {
        double callbackMs;
        int fps;
        int frames;  // in ten seconds, the first callback included
    } cases[] = {
        {1000.0 / 60, 30, 301},   // a 60 Hz phone, the race: every other callback
        {1000.0 / 60, 20, 201},   // the menus: every third
        {1000.0 / 120, 30, 301},  // a 120 Hz display
        {1000.0 / 144, 20, 201},
        {1000.0 / 30, 30, 301},   // a display as slow as the race
    };
    for (const Case& c : cases) {
        eng::FrameSchedule s;
        const Ran ran = drive(s, c.callbackMs, 10000.0, c.fps);
        EXPECT_NEAR(ran.frames, c.frames, 2) << c.callbackMs << " ms callbacks at " << c.fps;
        double total = 0.0;
        for (double x : ran.seconds) total += x;
        EXPECT_NEAR(total, 10.0, 0.2);  // the game's clock follows the real one
    }
}

TEST(FrameSchedule, ASlowPageRunsAFrameEveryCallbackAndALongGapDoesNotRush) {
    eng::FrameSchedule s;
    // 15 callbacks a second for a 30 fps race: every callback runs one, with its real length.
    const Ran slow = drive(s, 1000.0 / 15, 2000.0, 30);
    EXPECT_EQ(slow.frames, 30);
    EXPECT_NEAR(slow.seconds.back(), 1.0 / 15, 1e-9);
    // The tab was hidden for five seconds: one frame takes the gap (the engine caps it), then
    // the schedule goes on at its rate instead of running the missed frames at once.
    const double back = 1000.0 + 2000.0 + 5000.0;
    EXPECT_NEAR(s.due(back, 30), 5.0, 0.1);
    EXPECT_LT(s.due(back + 1000.0 / 60, 30), 0.0);
    EXPECT_GE(s.due(back + 2000.0 / 60, 30), 0.0);
}

TEST(FrameSchedule, UncappedRunsEveryCallback) {
    eng::FrameSchedule s(true);
    EXPECT_EQ(drive(s, 1000.0 / 60, 1000.0, 20).frames, 60);
}

}  // namespace
