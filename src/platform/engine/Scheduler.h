#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace eng {

class Time;

// Delayed and repeating calls and timed sequences, all by game time. Nothing fires and no wait ends
// while the time scale is 0.
class Scheduler {
public:
    void invoke(Component& owner, const CallKey& key, std::function<void()> call, float delay, float rate = -1.0f,
                double now = 0.0);
    bool isInvoking(const CallKey& key) const;
    bool isInvoking(const Component& owner) const;
    void cancel(const CallKey& key);
    void cancelAll(const Component& owner);

    void start(Component& owner, Sequence seq, const Time& time);
    void stopAll(const Component& owner);
    int runningSequences(const Component& owner) const;

    // Fires due delayed calls (earliest first, then in the order they were asked for), then steps
    // the due sequences.
    void runDue(const Time& time);

    size_t pendingCalls() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        CallKey key;
        std::function<void()> fn;
        double due;
        float rate;
        uint64_t order;
        bool cancelled = false;
    };
    struct Seq {
        Component* owner;
        Sequence::Handle handle;
        double due;
        int frameDue;  // for NextFrame: the frame count after which it may resume
        bool stopped = false;
    };
    // Runs a sequence up to its next wait and records what it waits for; false once it has ended.
    bool resume(size_t index, const Time& time);
    void sweep();

    std::vector<Call> calls_;
    std::vector<Seq> seqs_;
    uint64_t order_ = 0;
    int passes_ = 0;  // > 0 while calls or steps run: stopped handles are freed after
};

}  // namespace eng
