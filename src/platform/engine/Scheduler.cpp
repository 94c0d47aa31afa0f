/*
 * Runs delayed calls and coroutine steps against the game clock. Requests append to two lists, and
 * runDue picks out what is due, runs it and finally sweeps out finished entries. User code may add
 * or cancel entries while a pass is running, so entries are then only marked and their indices
 * stay valid until passes_ is back to 0. A started sequence belongs to the scheduler, which
 * destroys its coroutine frame in sweep.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace eng {

namespace {
// Game time is summed from float frame times: a call due "at 2 s" must not slip a frame.
constexpr double kEpsilon = 1e-5;
}  // namespace

void Scheduler::invoke(Component& owner, const CallKey& key, std::function<void()> call, float delay, float rate,
                       double now) {
    const double due = now + std::max(0.0f, delay);
    // A negative rate means a single call. Zero is raised to 0.0001 so that it still counts as
    // repeating in runDue and its due time moves forward.
    const float r = rate < 0.0f ? -1.0f : std::max(rate, 0.0001f);
    calls_.push_back(Call{&owner, key, std::move(call), due, r, order_++});
}

bool Scheduler::isInvoking(const CallKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.key == key; });
}

bool Scheduler::isInvoking(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

void Scheduler::cancel(const CallKey& key) {
    for (auto& c : calls_)
        if (c.key == key) c.cancelled = true;
    // During a pass, runDue holds indices into calls_, which a sweep would shift; it sweeps at its
    // own end.
    if (passes_ == 0) sweep();
}

void Scheduler::cancelAll(const Component& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
    if (passes_ == 0) sweep();
}

// Takes the coroutine over and runs its first step before returning. The entry is added before
// that step, so a stopAll made from inside it finds the sequence.
void Scheduler::start(Component& owner, Sequence seq, const Time& time) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    seqs_.push_back(Seq{&owner, h, 0.0, 0});
    const size_t index = seqs_.size() - 1;
    if (!resume(index, time)) seqs_[index].stopped = true;
    if (passes_ == 0) sweep();
}

// May be called by a step of the very sequence it stops: the frame is marked here and destroyed
// after the step has suspended.
void Scheduler::stopAll(const Component& owner) {
    for (auto& s : seqs_)
        if (s.owner == &owner) s.stopped = true;
    if (passes_ == 0) sweep();
}

int Scheduler::runningSequences(const Component& owner) const {
    return static_cast<int>(
        std::count_if(seqs_.begin(), seqs_.end(), [&](const Seq& s) { return !s.stopped && s.owner == &owner; }));
}

bool Scheduler::resume(size_t index, const Time& time) {
    Sequence::Handle h = seqs_[index].handle;
    // The promise lives in the coroutine frame, so this reference stays valid even if seqs_
    // reallocates.
    auto& promise = h.promise();
    promise.pending = Sequence::promise_type::Pending::None;
    ++passes_;
    h.resume();
    --passes_;
    if (h.done()) return false;
    // seqs_ may have grown while the step ran: index again.
    Seq& s = seqs_[index];
    if (promise.pending == Sequence::promise_type::Pending::Wait) {
        s.due = time.timeExact() + std::max(0.0f, promise.waitSeconds);
        // A frameDue of -1 makes runDue test the due time instead of the frame count.
        s.frameDue = -1;
    } else {
        // A step that suspends in frame 7 becomes ready in frame 8.
        s.frameDue = time.frameCount();
    }
    return true;
}

void Scheduler::runDue(const Time& time) {
    const double now = time.timeExact();
    const bool paused = time.timeScale() <= 0.0f;
    ++passes_;
    if (!paused) {
        // Calls asked for while these run wait for a later frame.
        const uint64_t limit = order_;
        std::vector<size_t> due;
        for (size_t i = 0; i < calls_.size(); ++i)
            if (!calls_[i].cancelled && calls_[i].order < limit && calls_[i].due <= now + kEpsilon) due.push_back(i);
        std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
            return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
        });
        for (size_t i : due) {
            if (calls_[i].cancelled) continue;
            // Copied because the call may invoke another one, and a growing calls_ would move the
            // function while it runs.
            std::function<void()> fn = calls_[i].fn;
            // Updated before the call, so a repeating call can cancel itself and a single one no
            // longer counts as invoking. The rate is added to the due time, not to now: due at 2.0
            // with rate 0.5 but run at 2.01, it is next due at 2.5. After a long frame it catches
            // up by one firing per pass.
            if (calls_[i].rate > 0.0f)
                calls_[i].due += calls_[i].rate;
            else
                calls_[i].cancelled = true;
            fn();
        }
    }
    // Sequences started by the steps below have already run their first step and wait for a later
    // pass.
    const size_t count = seqs_.size();
    for (size_t i = 0; i < count; ++i) {
        if (seqs_[i].stopped) continue;
        // A frame wait also ends while the time scale is 0; a timed wait does not.
        const bool ready = seqs_[i].frameDue >= 0 ? time.frameCount() > seqs_[i].frameDue
                                                  : (!paused && seqs_[i].due <= now + kEpsilon);
        if (ready && !resume(i, time)) seqs_[i].stopped = true;
    }
    --passes_;
    sweep();
}

void Scheduler::sweep() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
    // Seq does not destroy its handle, so erasing the entry alone would leak the coroutine frame.
    for (auto& s : seqs_)
        if (s.stopped && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](const Seq& s) { return s.stopped; }), seqs_.end());
}

}  // namespace eng
