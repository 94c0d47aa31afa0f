// bikerace in a browser: the page's options become the command line, the game is a phone run
// (touch and tilt) drawn with WebGL2, saves live in the browser's storage, and the browser calls
// the game once per animation frame. Under node with --headless it runs to the end at once, as the
// desktop's headless runs do.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/web/WebGame.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kAssets = "/assets";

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

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string refused;
    if (auto code = app::parseOptions(argc, argv, options, &refused)) {
        if (*code == 0) return 0;  // --help
        // A page address with a bad value must not leave a dead canvas: say so, play with defaults.
        app::WebGame::showMessage("The page's options were not understood (" + refused +
                                  "); the game starts with its defaults.");
        std::string dataDir = options.dataDir;
        options = app::Options{};
        options.dataDir = dataDir;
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
    // The page's frames call the game from now on; the game lives as long as the page.
    auto* game = new app::WebGame(std::move(run), options);
    game->start();
    return 0;
}
