/*
 * Measures the frame pacer against the real clock: waitForNextFrame takes a target rate, waits for
 * the slot and returns the seconds since the previous call. Lower bounds are tight and upper ones
 * loose, because a busy machine can only make a wait longer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/sdl/FramePacer.h"

using namespace eng;

TEST(FramePacer, HoldsFramesToTheTargetRate) {
    FramePacer pacer;
    EXPECT_EQ(pacer.waitForNextFrame(100), 0.0) << "the first frame has no previous one";
    const auto start = FramePacer::Clock::now();
    double total = 0.0;
    // Ten frames at 100 fps take 0.1 s; the check allows 5 ms less.
    for (int i = 0; i < 10; ++i) total += pacer.waitForNextFrame(100);
    const double elapsed = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
    EXPECT_GE(elapsed, 0.095);
    EXPECT_NEAR(total, elapsed, 0.01) << "the frame times add up to the time that passed";
}

TEST(FramePacer, ALateFrameRestartsTheScheduleInsteadOfRushing) {
    FramePacer pacer;
    pacer.waitForNextFrame(50);
    // The 120 ms stall covers six slots of 20 ms. A schedule that kept them would let the next
    // frames through without waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_GE(pacer.waitForNextFrame(50), 0.12);
    EXPECT_GE(pacer.waitForNextFrame(50), 0.018) << "the frame after a stall still gets its full slot";
}

TEST(FramePacer, UncappedOnlyMeasuresAndNoTargetMeansTheDesktopDefault) {
    FramePacer pacer;
    pacer.setUncapped(true);
    pacer.waitForNextFrame(1);
    EXPECT_LT(pacer.waitForNextFrame(1), 0.5) << "a target of 1 fps is not waited for";
    EXPECT_DOUBLE_EQ(FramePacer::frameSeconds(0), 1.0 / FramePacer::kDefaultFrameRate);
    EXPECT_DOUBLE_EQ(FramePacer::frameSeconds(-1), 1.0 / FramePacer::kDefaultFrameRate);
    EXPECT_DOUBLE_EQ(FramePacer::frameSeconds(30), 1.0 / 30);
}
