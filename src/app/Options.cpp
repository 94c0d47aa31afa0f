/*
 * Turns the command line into the Options that shape a run, and names the build and the folder of
 * the saves. The parser binds options straight to fields, lets CLI11 fill them, then checks by
 * hand the folder names, the game's data folder and the screenshot requests. The first failure
 * ends parsing with an exit code, leaving the fields partly filled, so a caller must stop on it.
 * The save folder is worked out from the parsed fields and the environment.
 */
#include "app/Options.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/services/AssetFolder.h"

// The build names itself: the version and build type come from the build files, the compiler from itself.
#ifndef BIKERACE_VERSION
#define BIKERACE_VERSION "unversioned"
#endif
#ifndef BIKERACE_BUILD_TYPE
#define BIKERACE_BUILD_TYPE "unnamed"
#endif

namespace app {

// The shape of this text matters beyond printing: a recording stores what follows the first space,
// and a replay warns when that differs from the running build's. Rewording it makes existing
// recordings warn.
std::string versionLine() {
#if defined(__clang__)
    const std::string compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
    const std::string compiler = "GCC " __VERSION__;
#else
    const std::string compiler = "an unknown compiler";
#endif
    // Clang's version text can end in a space, which would show before the closing bracket: "clang
    // 17.0.6 " is cut after the 6.
    const auto end = compiler.find_last_not_of(' ');
    return std::string("bikerace " BIKERACE_VERSION " (" BIKERACE_BUILD_TYPE " build, ") + compiler.substr(0, end + 1) + ")";
}

std::optional<int> parseOptions(int argc, char** argv, Options& o, std::string* refused) {
    CLI::App cli{"bikerace: a bicycle racing game"};
    cli.set_version_flag("--version", versionLine(), "print the version and build, and exit");
    cli.add_flag("--headless", o.headless, "run without a window (the default when no display is present)");
    cli.add_flag("--window", o.window, "open a window even if it looks like there is no display");
    cli.add_option("--frames", o.frames, "stop after this many frames");
    cli.add_option("--seed", o.seed, "seed of the one random source");
    auto* dataDir = cli.add_option("--data-dir", o.dataDir, "folder of the saved preferences");
    auto* assets = cli.add_option("--assets", o.assetFolder, "folder of the game's data files (as $BIKERACE_ASSETS)");
    cli.add_option("--input", o.inputFile, "frame-indexed input script (see README)")->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "write what the player did to this file, to replay it (see README)");
    cli.add_option("--replay", o.replayFile, "play a recording back (see README)");
    // The range is tested only on a value that was given, so the default 0 can stand for "not
    // given" while --fps 0 is refused. --level and --bike work the same way.
    cli.add_option("--fps", o.fps, "frames per second of the run, overriding the scenes' target")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--log", o.logFile, "also write the debug log to this file");
    cli.add_flag("--phone", o.phone, "stand for a phone: touches and tilt instead of the keyboard path");
    cli.add_flag("--autopilot", o.autopilot, "a built-in player plays the game");
    cli.add_flag("--chaos", o.chaos, "the autopilot also presses random buttons and taps");
    cli.add_option("--races", o.races, "races the autopilot rides through the whole flow")->check(CLI::Range(1, 100000));
    cli.add_option("--scene", o.scene, "start in this scene (name or build index)");
    cli.add_option("--level", o.level, "level to race (sets \"EnvNumber\")")->check(CLI::Range(1, 10));
    cli.add_option("--bike", o.bike, "bicycle to ride (sets \"CycleCount\")")->check(CLI::Range(1, 3));
    cli.add_flag("--uncapped", o.uncapped, "do not pace frames (measurements)");
    // The callback runs only when the flag is present, so with neither flag the optional stays
    // empty and the remembered choice applies. Giving both is a parse error.
    auto* full = cli.add_flag_function("--fullscreen", [&o](int64_t) { o.fullscreen = true; },
                                       "open the window full screen (F11 switches; the choice is remembered)");
    cli.add_flag_function("--windowed", [&o](int64_t) { o.fullscreen = false; }, "open the window as a window")->excludes(full);
    cli.add_flag("--quiet", o.quiet, "no log lines on the terminal");
    cli.add_flag("--verbose", o.verbose, "every log line on the terminal, the trace lines too");
    cli.add_option("--ads", o.adSettings,
                   "how the simulated adverts behave, as $BIKERACE_ADS: auto, <network>.<kind>=ok|fail[:message]|playfail");
    std::vector<std::string> shots;
    cli.add_option("--screenshot-at", shots, "FRAME:PATH, save a picture of that frame (repeatable)");
    // CLI11 also throws for --help and --version. Its exit() prints their text and returns 0,
    // against a nonzero code for a real error; `refused` is filled in both cases, so the code
    // tells them apart.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (refused) *refused = e.what();
        return cli.exit(e);
    }
    // An empty name would quietly mean the player's own save folder, or no data at all.
    for (const auto* given : {dataDir, assets})
        if (given->count() > 0 && given->as<std::string>().empty()) {
            std::cerr << given->get_name() << " wants a folder, got an empty name\n";
            if (refused) *refused = given->get_name() + " wants a folder";
            return 2;
        }
    // The data folder: the one named, else the one that goes with this program; a named folder
    // that is not the game's is refused before anything is read or written.
    const eng::AssetFolder::Choice data = eng::AssetFolder::forThisProgram(o.assetFolder);
    if (!data.refused.empty()) {
        std::cerr << "bikerace: " << data.refused << "\n";
        if (refused) *refused = data.refused;
        return 2;
    }
    o.assetFolder = data.folder.string();
    for (const auto& s : shots) {
        // The first colon splits, so a path may hold more of them: "120:out:a.png" is frame 120
        // and path "out:a.png". Both ":a.png" and "120:" are refused.
        const auto colon = s.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) {
            std::cerr << "--screenshot-at wants FRAME:PATH, got '" << s << "'\n";
            if (refused) *refused = "--screenshot-at wants FRAME:PATH";
            return 2;
        }
        // stoi throws when the text starts with no number, as in "abc:a.png", and when the number
        // does not fit an int; both end up in the catch.
        try {
            o.screenshots.push_back({std::stoi(s.substr(0, colon)), s.substr(colon + 1)});
        } catch (const std::exception&) {
            std::cerr << "--screenshot-at: '" << s.substr(0, colon) << "' is not a frame number\n";
            if (refused) *refused = "--screenshot-at wants a frame number";
            return 2;
        }
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/bikerace", at the root of the file system.
std::string dataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bikerace";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bikerace";
    // Relative, so the saves then depend on the directory the game is started from.
    return ".bikerace";
}

}  // namespace app
