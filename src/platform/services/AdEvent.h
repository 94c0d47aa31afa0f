#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Arguments of the ad networks' events. Most events carry nothing; a failed load carries the
// network's message and a reward its type and amount.
struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// An event of an ad object: handlers are attached one by one and all run, in the order they were
// attached, with the object that raised it and the event's arguments. Attaching the same handler
// twice runs it twice.
template <class Args = AdEventArgs>
class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;

    AdEvent& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    // A handler may attach or detach others: the ones attached when the event was raised run.
    void raise(const void* sender, const Args& args = {}) const {
        const std::vector<Handler> now = handlers_;
        for (const Handler& h : now) h(sender, args);
    }
    int handlerCount() const { return static_cast<int>(handlers_.size()); }
    void clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace eng
