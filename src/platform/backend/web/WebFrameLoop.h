#pragma once
#include <functional>

#include "platform/backend/web/FrameSchedule.h"

namespace eng {

// The browser's frame loop: the page calls back once per animation frame, and a callback runs one
// of the game's frames when the schedule says one is due (see FrameSchedule). Whatever a callback
// touches must outlive main: the loop and what it calls are heap-owned.
class WebFrameLoop {
public:
    // Runs one frame of the given real seconds; false ends the loop.
    using Frame = std::function<bool(double realSeconds)>;
    // The frames a second the game wants now.
    using Rate = std::function<int()>;
    // Called once when the loop has ended.
    using Done = std::function<void()>;

    WebFrameLoop(Frame frame, Rate rate, Done done, bool uncapped);

    // Hands the loop to the browser; returns at once.
    void start();
    bool over() const { return over_; }

private:
    static void callback(void* self);

    Frame frame_;
    Rate rate_;
    Done done_;
    FrameSchedule schedule_;
    bool over_ = false;
};

}  // namespace eng
