/*
 * Brings adverts into a run, tells whether one fills the screen, and decides whether they close by
 * themselves. start() sets up the controller and manager behind the started() guard; the other
 * calls work on the engine's simulated networks. endByThemselves() only works out an answer, and
 * setEndByThemselves() applies one.
 */
#include "game/replay/RaceAdverts.h"

#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AdOverlayPresenter.h"

namespace game {

bool RaceAdverts::started(eng::Engine& engine) { return AdsController::Instance(engine) != nullptr; }

bool RaceAdverts::onTheScreen(eng::Engine& engine) {
    for (eng::SimulatedAdNetwork* network : eng::engineAdNetworks(engine))
        if (network->fullScreenCount() > 0) return true;
    return false;
}

void RaceAdverts::start(eng::Engine& engine) {
    if (started(engine)) return;
    // Both live on across scene loads, as the splash's do.
    AdsController& ads = engine.CreateObject("AdsController").AddComponent<AdsController>();
    engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.InitializeAdMob();
    ads.InitializeOrvaneAds();
    ads.ShowAdMobBanner();
    // Comes after the requests above, moving each network on by its own load time.
    for (eng::SimulatedAdNetwork* network : eng::engineAdNetworks(engine)) network->advance(network->loadSeconds());
}

bool RaceAdverts::endByThemselves(bool window, std::string_view settings) {
    // Read as the networks read them; what they would log was said when the run began.
    eng::Log quiet;
    quiet.setEcho(false);
    eng::SimulatedAdNetwork reader("settings", {}, quiet);
    // Without a window the default is to close by themselves; the settings are applied second so
    // that they can override it.
    reader.setAutoDismiss(!window);
    reader.applySettings(settings);
    return reader.autoDismiss();
}

void RaceAdverts::setEndByThemselves(eng::Engine& engine, bool on) {
    for (eng::SimulatedAdNetwork* network : eng::engineAdNetworks(engine)) network->setAutoDismiss(on);
}

}  // namespace game
