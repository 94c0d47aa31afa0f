#pragma once
#include <chrono>

namespace eng {

// Keeps the window's frames to the rate the scenes ask for (Application::targetFrameRate): each
// frame waits for its slot, and a frame that comes late starts the schedule again instead of
// rushing to catch up. Uncapped, it only measures.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // What a target of 0 or less means on the desktop.
    static constexpr int kDefaultFrameRate = 60;

    void setUncapped(bool uncapped) { uncapped_ = uncapped; }
    bool uncapped() const { return uncapped_; }

    // Waits until the next frame is due and returns the real seconds since the previous one (0 for
    // the first frame).
    double waitForNextFrame(int targetFrameRate);

    // The slot length for a target rate, in seconds.
    static double frameSeconds(int targetFrameRate);

private:
    bool uncapped_ = false;
    bool started_ = false;
    Clock::time_point last_{};
    Clock::time_point deadline_{};
};

}  // namespace eng
