#pragma once
// Header only, as the overlay presenter it installs.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/AdOverlayPresenter.h"
#include "platform/services/Analytics.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/SimulatedAdMob.h"
#include "platform/services/SimulatedOrvane.h"
#include "platform/services/UrlOpener.h"

namespace eng {

struct DesktopServicesOptions {
    // Where the analytics file goes; empty: events are only kept in memory.
    std::filesystem::path dataFolder;
    // The game's data files (the ad configuration); empty: AssetFolder::defaultRoot().
    std::filesystem::path assetFolder;
    // A player is watching: adverts wait for their close button and addresses open in the browser.
    // Otherwise full-screen adverts end by themselves and addresses are only logged.
    bool window = false;
    // How the simulated adverts behave (SimulatedAdNetwork::applySettings); $BIKERACE_ADS is read
    // first, these entries after it.
    std::string adSettings;
};

// The desktop's analytics, address opener, phone bridge (its clipboard text can be passed on with
// DesktopJavaBridge::onClipboard), the asset folder and the two simulated ad networks with their
// overlays. Call after the backend's services (the overlays draw with the screen UI).
inline void installDesktopServices(Engine& engine, const DesktopServicesOptions& options) {
    if (!options.assetFolder.empty()) engine.addService(std::make_unique<AssetFolder>(options.assetFolder));
    if (!options.dataFolder.empty())
        engine.addService<Analytics>(std::make_unique<JsonLinesAnalytics>(
            options.dataFolder / JsonLinesAnalytics::kFileName, engine.log()));
    if (options.window) engine.addService<UrlOpener>(std::make_unique<DesktopUrlOpener>());
    else urlOpener(engine);
    javaBridge(engine);

    std::string settings;
    if (const char* env = std::getenv("BIKERACE_ADS")) settings = env;
    if (!options.adSettings.empty()) settings += (settings.empty() ? "" : ";") + options.adSettings;
    auto admob = std::make_unique<SimulatedAdMob>(engine.log());
    auto orv = std::make_unique<SimulatedOrvane>(engine.log());
    for (SimulatedAdNetwork* n : {static_cast<SimulatedAdNetwork*>(admob.get()), static_cast<SimulatedAdNetwork*>(orv.get())}) {
        n->setAutoDismiss(!options.window);
        n->applySettings(settings);
    }
    engine.addService<AdMobSdk>(std::move(admob));
    engine.addService<OrvaneSdk>(std::move(orv));
    if (!engine.service<AdOverlayPresenter>()) engine.addService(std::make_unique<AdOverlayPresenter>(engine));
}

}  // namespace eng
