/*
 * Plays adverts on a clock that moves only in advance(). Timers set with after() fall due there,
 * full-screen adverts age there, and their results go through post() into a queue that advance()
 * empties as its last step. So a watched or end handler never runs inside showFullScreen(),
 * closeOverlay() or skipOverlay(), but in an advance() afterwards or still under way. The mutex
 * guards the event queue alone; timers, outcomes and full-screen adverts have no lock and belong
 * to the thread that calls advance().
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace eng {

namespace {

// The result is a view into the caller's text and must not outlive it; blank text gives an empty
// view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, std::vector<std::string> kinds, Log& log)
    : name_(std::move(name)), kinds_(std::move(kinds)), log_(log) {}

bool SimulatedAdNetwork::knownKind(const std::string& kind) const {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

void SimulatedAdNetwork::setOutcome(const std::string& kind, SimAdOutcome outcome) {
    if (!knownKind(kind)) {
        log_.warn(name_ + " (simulated): no advert kind \"" + kind + "\"; setting ignored");
        return;
    }
    // Stored before outcomeChanged(), so an override that asks outcome() already sees the new
    // setting.
    outcomes_[kind] = std::move(outcome);
    outcomeChanged(kind);
}

// A kind that was never set gets the defaults: it loads, and its video plays.
SimAdOutcome SimulatedAdNetwork::outcome(const std::string& kind) const {
    auto it = outcomes_.find(kind);
    return it == outcomes_.end() ? SimAdOutcome{} : it->second;
}

// With the name "admob", "admob.banner=fail:No net; auto" gives two entries. The first loses the
// prefix "admob." and splits into the kind "banner" and the value "fail:No net", whose text after
// the colon becomes the message. The second turns on auto-dismiss. Since ',' and ';' separate
// entries, a message cannot contain either.
bool SimulatedAdNetwork::applySettings(std::string_view settings) {
    bool understood = true;
    const std::string prefix = name_ + ".";
    while (!settings.empty()) {
        const size_t cut = settings.find_first_of(",;");
        std::string_view entry = trim(settings.substr(0, cut));
        settings = cut == std::string_view::npos ? std::string_view{} : settings.substr(cut + 1);
        if (entry.empty()) continue;
        // This word has no network prefix, so one settings text given to several networks turns it
        // on in each of them.
        if (entry == "auto") {
            autoDismiss_ = true;
            continue;
        }
        if (entry.substr(0, prefix.size()) != prefix) continue;
        entry.remove_prefix(prefix.size());
        const size_t eq = entry.find('=');
        // Without '=' the whole entry becomes the kind and the value stays empty, which ends in
        // the "cannot read" warning below.
        const std::string kind(trim(entry.substr(0, eq)));
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : trim(entry.substr(eq + 1));
        // Starts from the defaults, so an entry replaces the earlier outcome whole: "ok" after
        // "playfail" lets the video play again.
        SimAdOutcome o;
        if (value == "ok") {
        } else if (value == "playfail") {
            o.playFails = true;
        } else if (value.substr(0, 4) == "fail" && (value.size() == 4 || value[4] == ':')) {
            // Reached by "fail" alone or with a colon, but not by "failure". A bare "fail" or
            // "fail:" keeps the default message.
            o.loads = false;
            if (value.size() > 5) o.message = std::string(trim(value.substr(5)));
        } else {
            log_.warn(name_ + " (simulated): cannot read the setting \"" + std::string(entry) +
                      "\" (ok, fail[:message] or playfail)");
            understood = false;
            continue;
        }
        // setOutcome() makes the same check but returns nothing, so it is made here to report the
        // failure to the caller.
        if (!knownKind(kind)) {
            log_.warn(name_ + " (simulated): no advert kind \"" + kind + "\"; setting ignored");
            understood = false;
            continue;
        }
        setOutcome(kind, std::move(o));
    }
    return understood;
}

void SimulatedAdNetwork::after(float seconds, std::function<void()> fn) {
    // A negative delay counts as zero. Even then the function waits for an advance(), and one
    // added by a running timer waits for the following one.
    timers_.push_back({clock_ + std::max(0.0f, seconds), std::move(fn)});
}

void SimulatedAdNetwork::post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(event));
}

void SimulatedAdNetwork::deliver() {
    std::vector<std::function<void()>> due;
    {
        // The lock covers only the swap. Handlers run after it is released, because one that calls
        // post() would otherwise lock the same mutex twice and hang.
        std::lock_guard<std::mutex> lock(queueMutex_);
        due.swap(queue_);
    }
    // Events posted by a handler wait for the next frame.
    for (auto& event : due) event();
}

void SimulatedAdNetwork::showFullScreen(const std::string& kind, std::string title, bool video,
                                        std::function<void()> onWatched, std::function<void(ShowResult)> onEnd) {
    if (video && outcome(kind).playFails) {
        log_.info(name_ + " (simulated): the " + kind + " video could not play");
        // Queued, not called, so the caller has finished its own bookkeeping before it hears of
        // the failure.
        if (onEnd) post([onEnd] { onEnd(ShowResult::Failed); });
        return;
    }
    // What a player would see, in the log too, so a headless run shows where its adverts came.
    log_.info(name_ + " (simulated): showing \"" + title + "\" full screen");
    fullScreens_.push_back({nextId(), std::move(title), video, 0.0f, false, std::move(onWatched), std::move(onEnd)});
}

void SimulatedAdNetwork::advance(float seconds) {
    // Written as a negated comparison so that NaN also counts as zero. Such a step moves no time
    // but still delivers queued events.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    clock_ += seconds;

    // Timers may add timers: take the due ones first.
    std::vector<Timer> due;
    // Timers still waiting move to the front and keep their order; the due ones form the tail. At
    // clock 1.0, timers due at 1.2, 0.9 and 1.0 leave 1.2 waiting and run 0.9, then 1.0.
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.due > clock_; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (Timer& t : due) t.fn();

    // end() erases from fullScreens_, which would break the loop over it, so the ids are collected
    // first.
    std::vector<int> finished;
    for (FullScreen& f : fullScreens_) {
        f.elapsed += seconds;
        if (f.video && !f.watched && f.elapsed >= kVideoSeconds) {
            f.watched = true;
            // Queued before any end() of this step, so a handler for the watched video runs ahead
            // of the one for its end.
            if (f.onWatched) post(f.onWatched);
        }
        if (autoDismiss_ && closable(f)) finished.push_back(f.id);
    }
    for (int id : finished) end(id, ShowResult::Finished);
    deliver();
}

void SimulatedAdNetwork::end(int id, ShowResult result) {
    auto it = std::find_if(fullScreens_.begin(), fullScreens_.end(), [&](const FullScreen& f) { return f.id == id; });
    if (it == fullScreens_.end()) return;
    // Taken out before the erase below destroys the advert that holds it.
    auto onEnd = std::move(it->onEnd);
    const char* how = result == ShowResult::Finished ? "finished" : result == ShowResult::Skipped ? "skipped" : "failed";
    log_.info(name_ + " (simulated): \"" + it->title + "\" " + how);
    fullScreens_.erase(it);
    if (onEnd) post([onEnd, result] { onEnd(result); });
}

bool SimulatedAdNetwork::closeOverlay(int id) {
    auto it = std::find_if(fullScreens_.begin(), fullScreens_.end(), [&](const FullScreen& f) { return f.id == id; });
    if (it == fullScreens_.end() || !closable(*it)) return false;
    end(id, ShowResult::Finished);
    return true;
}

// A video can be skipped until it has been watched and closed only after that, so the two buttons
// never apply together. An interstitial cannot be skipped at all.
bool SimulatedAdNetwork::skipOverlay(int id) {
    auto it = std::find_if(fullScreens_.begin(), fullScreens_.end(), [&](const FullScreen& f) { return f.id == id; });
    if (it == fullScreens_.end() || !it->video || it->watched) return false;
    end(id, ShowResult::Skipped);
    return true;
}

std::vector<AdOverlay> SimulatedAdNetwork::overlays() const {
    std::vector<AdOverlay> out;
    addBannerOverlays(out);
    for (const FullScreen& f : fullScreens_) {
        AdOverlay o;
        o.id = f.id;
        o.place = AdOverlay::Place::FullScreen;
        o.width = 1280.0f;
        o.height = 720.0f;
        o.title = f.title;
        o.canClose = closable(f);
        o.canSkip = f.video && !f.watched;
        // Rounds up, so the countdown does not reach 0 early: 3.2 s into a 5 s video, 1.8 s remain
        // and it shows "2".
        const auto left = [](float total, float elapsed) {
            return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, total - elapsed))));
        };
        if (f.video)
            o.status = f.watched ? "Video finished" : "Video ends in " + left(kVideoSeconds, f.elapsed) + " s";
        else
            o.status = o.canClose ? "" : "Close in " + left(kInterstitialCloseAfter, f.elapsed);
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace eng
