#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {

// A parameter value of an analytics event: a whole number or a text.
using AnalyticsValue = std::variant<int, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

// The analytics service: custom events with a name and named parameters. Sending never fails as
// far as the game is concerned; a real backend queues or drops on its own.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// Keeps the events instead of sending them: what tests read, and what a run without a real backend
// uses.
class RecordingAnalytics : public Analytics {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    // A long soak must not grow without bound: the oldest events go first.
    static constexpr size_t kMaxEvents = 10000;

    void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
        if (events_.size() >= kMaxEvents) events_.erase(events_.begin());
        events_.push_back(Event{name, params});
    }
    const std::vector<Event>& events() const { return events_; }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events_)
            if (e.name == name) ++n;
        return n;
    }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

// The analytics service of this run; a recording one is installed when none is.
inline Analytics& analytics(Engine& engine) {
    if (auto* a = engine.service<Analytics>()) return *a;
    return engine.addService<Analytics>(std::make_unique<RecordingAnalytics>());
}

// The recording service when that is what is installed (tests), else nullptr.
inline RecordingAnalytics* recordingAnalytics(Engine& engine) {
    return dynamic_cast<RecordingAnalytics*>(&analytics(engine));
}

}  // namespace eng
