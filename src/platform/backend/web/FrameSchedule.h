#pragma once

namespace eng {

// When a page's animation frame (the display's rate, usually 60 a second) should run one of the
// game's frames, which keep the scene's own rate (20 in the menus, 30 in the race). Each due
// frame gets the real seconds since the last one; a callback a little early for its slot runs it
// rather than a whole display frame late, and after a long gap (a hidden tab, a long load) the
// schedule starts again from now instead of rushing to catch up.
class FrameSchedule {
public:
    static constexpr double kSlackMs = 4.0;

    explicit FrameSchedule(bool uncapped = false) : uncapped_(uncapped) {}

    // The real seconds of the frame to run at nowMs, or a negative number when none is due.
    double due(double nowMs, int framesPerSecond) {
        if (!started_) {
            started_ = true;
            lastMs_ = dueMs_ = nowMs;
        }
        if (!uncapped_) {
            if (nowMs + kSlackMs < dueMs_) return -1.0;
            const double slotMs = 1000.0 / (framesPerSecond > 0 ? framesPerSecond : 30);
            dueMs_ += slotMs;
            if (dueMs_ + slotMs < nowMs) dueMs_ = nowMs + slotMs;
        }
        const double seconds = (nowMs - lastMs_) / 1000.0;
        lastMs_ = nowMs;
        return seconds;
    }

private:
    bool uncapped_;
    bool started_ = false;
    double lastMs_ = 0.0;
    double dueMs_ = 0.0;
};

}  // namespace eng
