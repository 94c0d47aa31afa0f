#pragma once
// What a run holds and how it is put together; shared by the run's assembly and its frames.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/replay/Ghosts.h"
#include "game/replay/RaceRecorder.h"
#include "game/replay/Recorder.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplaySeat.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/Watching.h"
#include "game/tools/Invariants.h"
#include "game/tools/RaceWatch.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"

#if BIKERACE_HAVE_WINDOW
#include "platform/backend/sdl/SdlServices.h"
#endif

namespace app {

// The desktop window's full-screen choice, kept with the player's other settings (1 or 0).
constexpr const char* kFullscreenKey = "Fullscreen";

// Set by the signals that ask a program to end (Ctrl+C, a kill, the terminal closing); the run
// ends after the frame under way, with its final save. A reader of the output that went away
// (SIGPIPE) is no reason to end at all, let alone without saving.
class StopSignal {
public:
    static void install() {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, handle);
        std::signal(SIGPIPE, SIG_IGN);
    }
    static bool raised() { return raised_ != 0; }
    static std::string name() {
        switch (raised_) {
            case SIGINT: return "SIGINT";
            case SIGTERM: return "SIGTERM";
            case SIGHUP: return "SIGHUP (the terminal closed)";
            default: return "a signal";
        }
    }

private:
    static void handle(int sig) { raised_ = sig; }
    static inline volatile std::sig_atomic_t raised_ = 0;
};

// What happens between frames: the end-of-race line, the autopilot's stop, the screenshots asked for.
// Through the menus the autopilot stops once its last race has been left for the shop, which is
// when the game has banked that race's coins; started in a race, it stops on the last end screen.
class BetweenFrames {
public:
    BetweenFrames(const Options& options, bool throughMenus) : options_(options), throughMenus_(throughMenus) {}
    void setThroughMenus(bool throughMenus) { throughMenus_ = throughMenus; }

    void operator()(eng::Engine& engine) {
        ended_ = watch_.afterFrame(engine);
        if (ended_) std::cout << ended_->json() << std::endl;
        if (options_.autopilot && done(engine)) engine.app().Quit();
        if (StopSignal::raised() && !engine.app().quitRequested()) {
            engine.log().info("stopping on " + StopSignal::name() + "; saving first");
            engine.app().Quit();
        }
        const int next = engine.time().frameCount() + 1;
        for (const auto& shot : options_.screenshots)
            if (shot.frame == next) eng::renderer(engine).CaptureScreenshot(shot.path);
    }

    bool done(eng::Engine& engine) const {
        if (watch_.racesEnded() < options_.races) return false;
        return !throughMenus_ || engine.scenes().activeName() != game::RaceWatch::kRaceScene;
    }
    const game::RaceWatch& watch() const { return watch_; }
    // The race that ended in the last frame.
    const std::optional<game::RaceResult>& ended() const { return ended_; }

private:
    const Options& options_;
    bool throughMenus_;
    game::RaceWatch watch_;
    std::optional<game::RaceResult> ended_;
};

struct RunState {
    explicit RunState(const Options& o) : options(o), engine(o.seed), between(options, false) {}

    Options options;
    // Held for as long as anything of the run may write into the data folder.
    std::unique_ptr<eng::DataFolderLock> lock;
    eng::Engine engine;
    eng::PrefsStore* prefs = nullptr;
    bool windowed = false;
#if BIKERACE_HAVE_WINDOW
    eng::SdlPlatform* platform = nullptr;
#endif
    game::Invariants* invariants = nullptr;
    bool throughMenus = false;
    BetweenFrames between;
    int frames = 0;
    int budget = -1;
    bool over = false;
    bool folderInUse = false;  // another game has the data folder: this run does nothing
    std::optional<game::Replay> replay;
    std::unique_ptr<game::Recorder> recorder;
    std::unique_ptr<game::RaceRecorder> races;  // every race, for the best of each level
    std::unique_ptr<game::ReplayStore> bestRaces;
    game::Ghosts* ghosts = nullptr;  // the engine's: the best races riding again as ghosts
    // Watching a kept race from the mode screen (window runs).
    std::filesystem::path data;
    game::ReplaySeat* seat = nullptr;
    game::Watching* watching = nullptr;
    struct Watch {
        game::Replay replay;
        int firstFrame = 1;
    };
    std::optional<Watch> watch;
    bool backToModeScreen = false;
    bool advertsEndByThemselves = false;  // the run's own, given back after a watched race
    bool replayUnreadable = false;  // --replay named a file with nothing to play
};

// Puts the run together in its order: the log, the replay read, the data folder locked, the
// saves, the input chain, the window or the headless backend, the services, the scenes, the
// recorders and the first scene.
void assemble(RunState& s);

// The saved preferences a recording holds, set in a store.
void setAll(eng::PrefsStore& prefs, const eng::PrefsStore::Values& values);

}  // namespace app
