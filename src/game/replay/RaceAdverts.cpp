#include "game/replay/RaceAdverts.h"

#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdOverlayPresenter.h"

namespace game {

bool RaceAdverts::started(eng::Engine& engine) { return AdsController::Instance(engine) != nullptr; }

void RaceAdverts::start(eng::Engine& engine) {
    if (started(engine)) return;
    // Both live on across scene loads, as the splash's do.
    AdsController& ads = engine.CreateObject("AdsController").AddComponent<AdsController>();
    engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.InitializeAdMob();
    ads.InitializeOrvaneAds();
    ads.ShowAdMobBanner();
    for (eng::SimulatedAdNetwork* network : eng::engineAdNetworks(engine)) network->advance(network->loadSeconds());
}

}  // namespace game
