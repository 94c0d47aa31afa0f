#include "platform/backend/sdl/FramePacer.h"

#include <thread>

namespace eng {

double FramePacer::frameSeconds(int targetFrameRate) {
    const int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    return 1.0 / fps;
}

double FramePacer::waitForNextFrame(int targetFrameRate) {
    const auto now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        deadline_ = now;
        return 0.0;
    }
    if (!uncapped_) {
        const auto slot = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(frameSeconds(targetFrameRate)));
        deadline_ += slot;
        // More than a slot behind (a load, a drag of the window): start the schedule from now.
        if (deadline_ + slot < now) deadline_ = now;
        if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    }
    const auto after = Clock::now();
    const double seconds = std::chrono::duration<double>(after - last_).count();
    last_ = after;
    return seconds;
}

}  // namespace eng
