/*
 * Bridges the browser's plain C callback to the loop object: each animation frame asks the
 * schedule whether a game frame is due and runs it, until one returns false.
 */
#include "platform/backend/web/WebFrameLoop.h"

#include <emscripten.h>

namespace eng {

WebFrameLoop::WebFrameLoop(Frame frame, Rate rate, Done done, bool uncapped)
    : frame_(std::move(frame)), rate_(std::move(rate)), done_(std::move(done)), schedule_(uncapped) {}

void WebFrameLoop::start() {
    // 0 frames a second: the browser's animation frames. Main returns; the loop lives on.
    emscripten_set_main_loop_arg(&WebFrameLoop::callback, this, 0, 0);
}

void WebFrameLoop::callback(void* self) {
    auto* loop = static_cast<WebFrameLoop*>(self);
    if (loop->over_) return;
    const double seconds = loop->schedule_.due(emscripten_get_now(), loop->rate_());
    // Negative means nothing is due; zero, as on the first callback, still runs a frame.
    if (seconds >= 0.0 && !loop->frame_(seconds)) {
        loop->over_ = true;
        emscripten_cancel_main_loop();
        if (loop->done_) loop->done_();
    }
}

}  // namespace eng
