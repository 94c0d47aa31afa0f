// bikerace in a browser: the page's options become the command line, the game is a phone run
// (touch and tilt) drawn with WebGL2, saves live in the browser's storage, and the browser calls
// the game once per animation frame. Under node with --headless it runs to the end at once, as the
// desktop's headless runs do.
#include <emscripten.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/web/WebGame.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kAssets = "/assets";
constexpr int kRefusedCommandLine = 2;

// What every run in a page is, whatever the page asked for. A headless run (under node) keeps the
// command line's meaning, so that it races as the desktop's headless runs do.
void forPage(app::Options& o) {
    if (o.dataDir.empty()) o.dataDir = kSaveFolder;
    if (!o.headless) o.phone = true;
    o.window = !o.headless;
    o.glesContext = true;
    o.fontFile = kFont;
    o.assetFolder = kAssets;
    o.rememberFullscreen = false;  // the page, not the game, goes full screen
}

// What the page cannot check itself, told on the page as its own bad options are: a scene the
// game does not have, and what became of the saved progress.
void tellThePage(app::Run& run, const app::Options& options) {
    eng::Engine& engine = run.engine();
    const eng::SceneManager& scenes = engine.scenes();
    if (!options.scene.empty() && scenes.sceneCount() > 0 && app::sceneIndex(engine, options.scene) < 0) {
        std::string names;
        for (int i = 0; i < scenes.sceneCount(); ++i) names += (i ? ", " : "") + scenes.nameOf(i);
        const std::string value = options.scene.size() > 40 ? options.scene.substr(0, 40) + "..." : options.scene;
        app::WebGame::showMessage("Option scene=" + nlohmann::json(value).dump(-1, ' ', false,
                                                                             nlohmann::json::error_handler_t::replace) +
                                  " in the page address is not one of the game's scenes (" + names +
                                  "): the game starts without it.");
    }
    if (const auto* prefs = engine.service<eng::PrefsStore>()) {
        const std::string note = prefs->loadReport().forPlayer();
        if (!note.empty()) app::WebGame::showMessage(note);
    }
}

bool headlessAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return true;
    return false;
}

// The page's options without the one refused: the first option (with its value, when it has one)
// whose absence makes the rest readable. Defaults when there is none such.
app::Options withoutTheRefused(int argc, char** argv) {
    for (int drop = 1; drop < argc; ++drop) {
        if (std::strncmp(argv[drop], "--", 2) != 0) continue;
        const bool hasValue = drop + 1 < argc && std::strncmp(argv[drop + 1], "--", 2) != 0;
        for (int words : {hasValue ? 2 : 1, 1}) {
            std::vector<char*> rest;
            for (int i = 0; i < argc; ++i)
                if (i < drop || i >= drop + words) rest.push_back(argv[i]);
            app::Options o;
            std::string why;
            if (!app::parseOptions(static_cast<int>(rest.size()), rest.data(), o, &why)) return o;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string refused;
    if (auto code = app::parseOptions(argc, argv, options, &refused)) {
        if (*code == 0) return 0;  // --help
        // Under node a command line that cannot be read ends the run with code 2 (the reason is on
        // stderr already), rather than starting a page that is not there.
        if (headlessAsked(argc, argv)) {
            std::cerr.flush();
            emscripten_force_exit(kRefusedCommandLine);
            return kRefusedCommandLine;
        }
        // A page address with a bad value must not leave a dead canvas: say so, play without it.
        app::WebGame::showMessage("The page's options were not understood (" + refused +
                                  "); the game starts without that one.");
        options = withoutTheRefused(argc, argv);
    }
    forPage(options);

    auto run = std::make_unique<app::Run>(options);
    if (!run->windowed()) {
        const int code = app::runToEnd(*run);
        run.reset();
        std::cout.flush();
        emscripten_force_exit(code);
        return code;
    }
    tellThePage(*run, options);
    // The page's frames call the game from now on; the game lives as long as the page.
    auto* game = new app::WebGame(std::move(run), options);
    game->start();
    return 0;
}
