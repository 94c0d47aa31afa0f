#include "platform/backend/web/WebFrameLoop.h"

#include <emscripten.h>

namespace eng {

WebFrameLoop::WebFrameLoop(Frame frame, Rate rate, Done done, bool uncapped)
    : frame_(std::move(frame)), rate_(std::move(rate)), done_(std::move(done)), uncapped_(uncapped) {}

void WebFrameLoop::start() {
    // 0 frames a second: the browser's animation frames. Main returns; the loop lives on.
    emscripten_set_main_loop_arg(&WebFrameLoop::callback, this, 0, 0);
}

void WebFrameLoop::callback(void* self) {
    auto* loop = static_cast<WebFrameLoop*>(self);
    loop->tick(emscripten_get_now());
    if (loop->over()) {
        emscripten_cancel_main_loop();
        if (loop->done_) loop->done_();
    }
}

void WebFrameLoop::tick(double nowMs) {
    if (over_) return;
    if (!started_) {
        started_ = true;
        lastMs_ = dueMs_ = nowMs;
    }
    if (!uncapped_) {
        if (nowMs + kSlackMs < dueMs_) return;
        const int fps = rate_ ? rate_() : 30;
        const double slotMs = 1000.0 / (fps > 0 ? fps : 30);
        dueMs_ += slotMs;
        // Far behind (a hidden tab, a long load): start the schedule again from now.
        if (dueMs_ + slotMs < nowMs) dueMs_ = nowMs + slotMs;
    }
    const double seconds = (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    if (!frame_(seconds)) over_ = true;
}

}  // namespace eng
