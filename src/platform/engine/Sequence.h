#pragma once
#include "platform/engine/Coroutine.h"
#include <exception>
#include <utility>

namespace eng {

// A timed sequence: a coroutine that a component starts and the scheduler steps.
// Inside one, `co_await Wait{seconds}` waits in game time and `co_await NextFrame{}` waits a frame.
struct Wait {
    float seconds = 0.0f;
};
struct NextFrame {};

class Sequence {
public:
    struct promise_type {
        // What the running step asked for before suspending.
        enum class Pending { None, Wait, Frame } pending = Pending::None;
        float waitSeconds = 0.0f;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(Wait w) {
            pending = Pending::Wait;
            waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            pending = Pending::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace eng
