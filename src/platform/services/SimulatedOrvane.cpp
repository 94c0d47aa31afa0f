/*
 * Keeps a small state for each placement: loading, ready or showing, or none of these after a
 * failed load. Initialize starts the first loads, Show uses up a ready placement, and the end of
 * the video starts the next load. Timers and countdowns advance in endFrame.
 */
#include "platform/services/SimulatedOrvane.h"

#include "platform/engine/Engine.h"

namespace eng {

SimulatedOrvane::SimulatedOrvane(Log& log)
    : SimulatedAdNetwork(kNetwork, {kDefaultPlacement, kRewardedPlacement}, log) {
    // Indexing creates the entry, which Initialize later walks through to start the loads.
    for (const std::string& p : kinds()) placements_[p];
}

void SimulatedOrvane::Initialize(const std::string&, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    log().debug(std::string("orvane (simulated): initialised") + (testMode ? " in test mode" : ""));
    for (auto& [id, p] : placements_) load(id);
}

bool SimulatedOrvane::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return initialized_ && it != placements_.end() && it->second.ready;
}

void SimulatedOrvane::load(const std::string& placementId) {
    Placement& p = placements_[placementId];
    // At most one load per placement, and none while its video is ready or on the screen.
    if (p.loading || p.ready || p.showing) return;
    p.loading = true;
    after(loadSeconds(), [this, placementId] {
        Placement& q = placements_[placementId];
        q.loading = false;
        const SimAdOutcome o = outcome(placementId);
        if (o.loads)
            q.ready = true;
        else
            log().info("orvane (simulated): placement " + placementId + " failed to load: " + o.message);
    });
}

void SimulatedOrvane::outcomeChanged(const std::string& kind) {
    // A placement that failed loads again once it is told it may.
    if (initialized_ && outcome(kind).loads) load(kind);
}

void SimulatedOrvane::Show() { Show(kDefaultPlacement, {}); }

void SimulatedOrvane::Show(const std::string& placementId, const ShowOptions& options) {
    auto callback = options.resultCallback;
    if (!IsReady(placementId)) {
        log().info("orvane (simulated): placement " + placementId + " is not ready");
        // Posted rather than called here, so the caller's callback does not run inside its own
        // call to Show.
        if (callback) post([callback] { callback(ShowResult::Failed); });
        return;
    }
    Placement& p = placements_[placementId];
    p.ready = false;
    p.showing = true;
    const bool rewarded = placementId == kRewardedPlacement;
    showFullScreen(placementId, rewarded ? "Test rewarded video" : "Test video", true, {},
                   [this, placementId, callback](ShowResult result) {
                       // Must be cleared before load(), which would otherwise return at once and
                       // leave the placement empty. With the default delay of 0.5 seconds it can
                       // be ready again half a second after the video ends.
                       placements_[placementId].showing = false;
                       load(placementId);
                       if (callback) callback(result);
                   });
}

void SimulatedOrvane::endFrame(Engine& engine) { advance(engine.time().unscaledDeltaTime()); }

}  // namespace eng
