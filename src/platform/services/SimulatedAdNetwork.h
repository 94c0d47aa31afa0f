#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Orvane.h"

namespace eng {

class Log;

// How a simulated advert of one kind behaves: it loads, or fails to load with a message; a video
// that loads may still fail to play.
struct SimAdOutcome {
    bool loads = true;
    std::string message = "No fill";
    bool playFails = false;
};

// One advert on the screen, for whatever draws them. Sizes are pixels of the 1280x720 reference
// screen.
struct AdOverlay {
    enum class Place { Top, BottomRight, FullScreen };
    int id = 0;
    Place place = Place::Top;
    float width = 0.0f;
    float height = 0.0f;
    std::string title;
    std::string status;  // the countdown, or what the player may do now
    bool canClose = false;
    bool canSkip = false;
};

// What the desktop's simulated ad networks share: adverts load after a short delay, each kind can be
// told to succeed or fail, full-screen adverts count down and wait for the player, and every event
// is queued and delivered on the main thread at the end of a frame.
class SimulatedAdNetwork {
public:
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kInterstitialCloseAfter = 2.0f;
    static constexpr float kVideoSeconds = 5.0f;

    SimulatedAdNetwork(std::string name, std::vector<std::string> kinds, Log& log);
    virtual ~SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const std::string& networkName() const { return name_; }
    const std::vector<std::string>& kinds() const { return kinds_; }

    void setOutcome(const std::string& kind, SimAdOutcome outcome);
    SimAdOutcome outcome(const std::string& kind) const;
    // Entries separated by ',' or ';': "<network>.<kind>=ok", "<network>.<kind>=fail[:message]",
    // "<network>.<kind>=playfail", and "auto" (full-screen adverts end by themselves, for runs that
    // nobody watches). Entries of other networks are skipped; unreadable ones are logged. Returns
    // whether every entry for this network was understood.
    bool applySettings(std::string_view settings);
    void setLoadSeconds(float seconds) { loadSeconds_ = seconds < 0.0f ? 0.0f : seconds; }
    float loadSeconds() const { return loadSeconds_; }
    void setAutoDismiss(bool on) { autoDismiss_ = on; }
    bool autoDismiss() const { return autoDismiss_; }

    // What this network shows now, banners first, full-screen adverts last (the newest on top).
    std::vector<AdOverlay> overlays() const;
    // The player's buttons. False when that advert is gone or the button is not offered yet.
    bool closeOverlay(int id);
    bool skipOverlay(int id);
    int fullScreenCount() const { return static_cast<int>(fullScreens_.size()); }

    // Moves the network's clock by real seconds: due loads end, countdowns run, then the queued events
    // are delivered. The engine calls it at the end of every frame.
    void advance(float seconds);
    // Queues an event for the main thread; safe from any thread.
    void post(std::function<void()> event);

protected:
    void after(float seconds, std::function<void()> fn);
    // Puts a full-screen advert on the screen. `onWatched` runs when a video reaches its end,
    // `onEnd` once when the advert leaves the screen (Finished, Skipped) or could not play (Failed).
    void showFullScreen(const std::string& kind, std::string title, bool video, std::function<void()> onWatched,
                        std::function<void(ShowResult)> onEnd);
    virtual void addBannerOverlays(std::vector<AdOverlay>&) const {}
    virtual void outcomeChanged(const std::string&) {}
    int nextId() { return nextId_++; }
    Log& log() const { return log_; }

private:
    struct Timer {
        double due;
        std::function<void()> fn;
    };
    struct FullScreen {
        int id;
        std::string title;
        bool video;
        float elapsed = 0.0f;
        bool watched = false;
        std::function<void()> onWatched;
        std::function<void(ShowResult)> onEnd;
    };
    bool knownKind(const std::string& kind) const;
    bool closable(const FullScreen& f) const { return f.video ? f.watched : f.elapsed >= kInterstitialCloseAfter; }
    void end(int id, ShowResult result);
    void deliver();

    std::string name_;
    std::vector<std::string> kinds_;
    Log& log_;
    std::map<std::string, SimAdOutcome> outcomes_;
    float loadSeconds_ = kLoadSeconds;
    bool autoDismiss_ = false;
    double clock_ = 0.0;
    std::vector<Timer> timers_;
    std::vector<FullScreen> fullScreens_;
    int nextId_ = 1;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
