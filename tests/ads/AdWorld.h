/*
 * Builds a complete engine in a temporary folder and gives tests direct access to the two ad
 * recorders. The constructor installs the services and writes the configuration, but creates no
 * facade: a test calls facade() for a bare one or initialised() for one with both networks
 * started. Components are then added with placed(), and run() moves game time on. The
 * configuration is cached class-wide, so it must be changed through writeConfig before the facade
 * is initialised.
 */
#pragma once
// One run of the game with recording stand-ins for both ad networks, an ad configuration asset
// written for the test, a preference file on disk and the headless services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ads/AdsController.h"
#include "game/ads/Ad_Ids.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/RecordingAdMob.h"
#include "platform/services/RecordingOrvane.h"
#include "services/TempFolder.h"

namespace adstest {

// Tests fill this by position, so the order of the fields matters: {true, false, false} is the
// large banner alone.
struct AdSwitches {
    bool rectangular = true;
    bool smart = false;
    bool debugs = false;
};

// The short ids come back in the recorded calls, as in "Create banner#1 bid banner top", so
// changing one breaks the expected lists.
inline nlohmann::json configJson(const AdSwitches& s) {
    return {{"AdmobBannerId", "bid"},     {"AdmobInterstitialId", "iid"},    {"AdmobLargeBannerId", "lid"},
            {"AdmobRewardedVideoID", "vid"}, {"AppId", "app"},               {"heyzappid", ""},
            {"MoreLink", ""},             {"Privacy", "https://quillfen.example.com/privacy"},
            {"RectangularBanner", s.rectangular}, {"ShowDebugs", s.debugs}, {"SmartBanner", s.smart},
            {"orvaneid", "oid"}};
}

class AdWorld {
public:
    explicit AdWorld(AdSwitches switches = {}) {
        // Class-wide fields outlive an engine, so they are reset here and again in the destructor
        // to keep one world from leaking into the next.
        game::resetClassWideFields();
        engine.log().setEcho(false);
        // The folder must exist before writeConfig runs, because an output stream does not create
        // directories.
        std::filesystem::create_directories(dir.path / "assets");
        engine.addService(std::make_unique<eng::PrefsStore>(dir.path / "prefs.json", engine.log()));
        eng::installHeadlessServices(engine);
        engine.addService(std::make_unique<eng::AssetFolder>(dir.path / "assets"));
        // The engine owns the recorder; the pointer only gives tests its recording side and is
        // valid as long as the engine.
        admob = &dynamic_cast<eng::RecordingAdMob&>(
            engine.addService<eng::AdMobSdk>(std::make_unique<eng::RecordingAdMob>()));
        orvane = &dynamic_cast<eng::RecordingOrvane&>(
            engine.addService<eng::OrvaneSdk>(std::make_unique<eng::RecordingOrvane>()));
        writeConfig(configJson(switches).dump(2));
    }
    ~AdWorld() { game::resetClassWideFields(); }
    AdWorld(const AdWorld&) = delete;
    AdWorld& operator=(const AdWorld&) = delete;

    void writeConfig(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the cached configuration is dropped.
        std::ofstream(dir.path / "assets" / game::Ad_Ids::kAssetFile, std::ios::binary) << text;
        game::Ad_Ids::Localinstance.reset();
    }

    game::AdsController& facade() {
        auto& o = engine.CreateObject("AdsController");
        return o.AddComponent<game::AdsController>();
    }
    // A facade that has been through the boot scene's first step.
    game::AdsController& initialised() {
        auto& f = facade();
        f.InitializeAdMob();
        f.InitializeOrvaneAds();
        return f;
    }

    template <class T>
    T& placed(const std::string& name = "Panel") {
        return engine.CreateObject(name).AddComponent<T>();
    }

    eng::PrefsStore& prefs() { return game::prefs(engine); }
    // What the next run of the app would read.
    int savedInt(const std::string& key) { return eng::PrefsStore(dir.path / "prefs.json", engine.log()).GetInt(key); }
    std::string savedString(const std::string& key) {
        return eng::PrefsStore(dir.path / "prefs.json", engine.log()).GetString(key);
    }

    // Game time in quarter seconds, which add up exactly.
    void run(float seconds) {
        // Adding a half rounds to the nearest step: 2.75 s gives 11.5, cut to 11 steps.
        for (int i = 0; i < static_cast<int>(seconds * 4.0f + 0.5f); ++i) engine.step(0.25);
    }

    // Declared before the engine, so the folder is destroyed after it and outlasts the services
    // that use its files.
    servicestest::TempFolder dir;
    eng::Engine engine{1};
    eng::RecordingAdMob* admob = nullptr;
    eng::RecordingOrvane* orvane = nullptr;
};

}  // namespace adstest
