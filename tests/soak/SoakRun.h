#pragma once
// One run of the game in-process as the app plays it with --chaos: the build list from the boot
// scene, the headless and desktop services (the simulated ad networks included), the saved
// preferences in a folder of the test's own, chaos on top of the autopilot, the invariants on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/state/LaunchState.h"
#include "game/tools/Chaos.h"
#include "game/tools/Invariants.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DesktopServices.h"
#include "scenes/BuildList.h"

namespace soak {

namespace fs = std::filesystem;

// The game's own data files, beside the tests in the source tree.
inline fs::path assetFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets"; }

// A whole number from the environment, or the default.
inline int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 && n < 1000000 ? static_cast<int>(n) : def;
}

// A fresh folder, removed with everything in it.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "bikerace-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class SoakRun {
public:
    // A frame of the menus, where no scene asks for a rate of its own.
    static constexpr int kDefaultFps = 30;

    SoakRun(const fs::path& dir, uint64_t seed, bool phone) : engine(seed) {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        engine.log().setBufferLimit(20000);
        engine.app().setDevelopmentRun(!phone);
        store = &engine.addService(std::make_unique<eng::PrefsStore>(dir / "prefs.json", engine.log()));
        auto player = std::make_unique<game::Chaos>(engine);
        chaos = player.get();
        eng::installHeadlessServices(engine, std::move(player));
        eng::installDesktopServices(engine, {dir, assetFolder(), false, ""});
        invariants = &game::Invariants::install(engine);
        scenes::registerBuildList(engine);
        engine.scenes().LoadScene(0);
    }
    ~SoakRun() { game::resetClassWideFields(); }

    // Plays until that many races have reached their end screen, the invariants break, the game
    // quits or the frames run out. Returns the races that ended.
    int ride(int races, int frameLimit) {
        for (int f = 0; f < frameLimit && watch.racesEnded() < races; ++f) {
            const int target = engine.app().targetFrameRate();
            engine.step(1.0 / (target > 0 ? target : kDefaultFps));
            watch.afterFrame(engine);
            if (engine.app().quitRequested()) break;
        }
        return watch.racesEnded();
    }

    // What went on, for a failure message.
    std::string story() {
        std::string s = "scene \"" + engine.scenes().activeName() + "\", frame " +
                        std::to_string(engine.time().frameCount()) + "; chaos pressed:";
        const auto& p = chaos->pressed();
        for (size_t i = p.size() > 12 ? p.size() - 12 : 0; i < p.size(); ++i) s += " " + p[i];
        const auto& lines = engine.log().lines();
        s += "\nlast log lines:";
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) s += "\n  " + lines[i];
        return s;
    }

    eng::Engine engine;
    eng::PrefsStore* store = nullptr;
    game::Chaos* chaos = nullptr;
    game::Invariants* invariants = nullptr;
    game::RaceWatch watch;
};

}  // namespace soak
