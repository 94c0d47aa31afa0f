#pragma once
#include <map>
#include <string>

#include "platform/services/Orvane.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace eng {

// The second ad network as the desktop plays it: once initialised, each placement loads after a
// short delay (or fails, as set per placement) and loads again after every show. A shown video
// counts down; the player skips it or watches it to the end and closes it.
class SimulatedOrvane : public OrvaneSdk, public SimulatedAdNetwork {
public:
    static constexpr const char* kNetwork = "orvane";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit SimulatedOrvane(Log& log);

    bool isInitialized() const override { return initialized_; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override { return IsReady(kDefaultPlacement); }
    bool IsReady(const std::string& placementId) const override;
    void Show() override;
    void Show(const std::string& placementId, const ShowOptions& options) override;

    void endFrame(Engine& engine) override;

private:
    struct Placement {
        bool ready = false;
        bool loading = false;
        bool showing = false;
    };
    void load(const std::string& placementId);
    void outcomeChanged(const std::string& kind) override;

    bool initialized_ = false;
    std::map<std::string, Placement> placements_;
};

}  // namespace eng
