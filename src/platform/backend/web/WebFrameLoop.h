#pragma once
#include <functional>

namespace eng {

// The browser's frame loop. The page calls back once per animation frame (the display's rate,
// usually 60 a second); the game's frames keep the scene's own rate (20 in the menus, 30 in the
// race), so a callback runs a frame only when one is due. Uncapped, every callback runs one.
// Whatever a callback touches must outlive main: the loop and what it calls are heap-owned.
class WebFrameLoop {
public:
    // Runs one frame of the given real seconds; false ends the loop.
    using Frame = std::function<bool(double realSeconds)>;
    // The frames a second the game wants now.
    using Rate = std::function<int()>;
    // Called once when the loop has ended.
    using Done = std::function<void()>;

    // A callback this close to the frame's slot runs it now rather than a whole display frame late.
    static constexpr double kSlackMs = 4.0;

    WebFrameLoop(Frame frame, Rate rate, Done done, bool uncapped);

    // Hands the loop to the browser; returns at once.
    void start();

    // One callback at the page's time nowMs; public so that it can be tested off the page.
    void tick(double nowMs);
    bool over() const { return over_; }

private:
    static void callback(void* self);

    Frame frame_;
    Rate rate_;
    Done done_;
    bool uncapped_;
    bool started_ = false;
    bool over_ = false;
    double lastMs_ = 0.0;
    double dueMs_ = 0.0;
};

}  // namespace eng
