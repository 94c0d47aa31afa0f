#include "app/Runner.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "game/menus/shop.h"
#include "game/race/playerControl.h"
#include "game/replay/RaceRecorder.h"
#include "game/replay/Recorder.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplaySeat.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/Watching.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/SavedKeys.h"
#include "game/tools/Autopilot.h"
#include "game/tools/Chaos.h"
#include "game/tools/Invariants.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/backend/headless/InputRecorder.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/DesktopServices.h"
#include "scenes/BuildList.h"
#include "scenes/GameIcon.h"

#if BIKERACE_HAVE_WINDOW
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlInputSource.h"
#include "platform/backend/sdl/SdlServices.h"
#endif

namespace app {

namespace {

// The window's own icon: the size a window manager shows in its title bar and task list.
constexpr int kWindowIconSize = 64;
// A headless run with nothing to follow shows this many frames of the game.
constexpr int kDemoFrames = 600;
// A scripted run goes on this long after the script's last event, so its effects can play out.
constexpr int kAfterScriptFrames = 300;
// The autopilot's safety net: no race of the game comes near this many frames.
constexpr int kAutopilotFramesPerRace = 20000;
constexpr int kExitSaveFailed = 3;
constexpr int kExitRaceUnfinished = 4;
constexpr int kExitDataFolderInUse = 6;
constexpr int kExitReplayDiverged = 7;
constexpr int kExitRecordingNotWritten = 8;
// As a command line that cannot be read: nothing was played.
constexpr int kExitReplayUnreadable = 2;
// The desktop keeps the best race of each level beside the saves; the browser's page does not.
#ifdef __EMSCRIPTEN__
constexpr bool kKeepsBestRaces = false;
#else
constexpr bool kKeepsBestRaces = true;
#endif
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

// Where the saves go when no folder is named and the user's folders are unknown: said, not guessed at.
void sayWhereSavesGo(const Options& options, const std::filesystem::path& data, eng::Log& log) {
    if (!options.dataDir.empty()) return;
    for (const char* var : {"XDG_DATA_HOME", "HOME"})
        if (const char* v = std::getenv(var); v && *v) return;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(data, ec);
    log.warn("neither XDG_DATA_HOME nor HOME is set: saves go to \"" + (ec ? data : full).string() +
             "\" (--data-dir names another folder)");
}

int startScene(eng::Engine& engine, const std::string& scene) {
    if (scene.empty()) return 0;
    const int byName = engine.scenes().indexOf(scene);
    if (byName >= 0) return byName;
    try {
        const int index = std::stoi(scene);
        if (index >= 0 && index < engine.scenes().sceneCount()) return index;
    } catch (const std::exception&) {
    }
    engine.log().warn("no scene \"" + scene + "\" in the build list; starting at the first scene");
    return 0;
}

bool displayPresent() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

// Who plays: the autopilot, a script, or (null) the backend's own devices.
std::unique_ptr<eng::InputSource> player(eng::Engine& engine, const Options& options, const game::Replay* replay,
                                         int& scriptFrames) {
    scriptFrames = 0;
    if (replay) {
        scriptFrames = replay->endFrame();
        return std::make_unique<eng::ScriptedInputSource>(replay->script());
    }
    if (options.autopilot) {
        if (!options.inputFile.empty()) engine.log().warn("--autopilot plays; the input script is not used");
        // Started in a race, more than one race: it rides on from each end screen. Through the
        // menus it goes home to the shop after each race instead.
        auto pilot = std::make_unique<game::Autopilot>(engine, options.races > 1);
        // --chaos: a careless player on top of the autopilot.
        if (options.chaos) return std::make_unique<game::Chaos>(engine, std::move(pilot));
        return pilot;
    }
    if (options.chaos) engine.log().warn("--chaos plays on top of the autopilot: add --autopilot");
    if (options.inputFile.empty()) return nullptr;
    eng::InputScript script = eng::InputScript::load(options.inputFile, engine.log());
    scriptFrames = script.lastFrame();
    return std::make_unique<eng::ScriptedInputSource>(std::move(script));
}

// The game's data files when none was named: those its install put beside it, or the source
// tree's for a program in its build folder (the rules are AssetFolder's); none for a copied one.
std::filesystem::path assetFolder() { return eng::AssetFolder::forThisProgram({}).folder; }

int frameBudget(const Options& options, int scriptFrames, bool window) {
    if (options.frames >= 0) return options.frames;
    // A replay ends where its recording did.
    if (!options.replayFile.empty()) return scriptFrames;
    if (options.autopilot) return kAutopilotFramesPerRace * options.races;
    if (window) return -1;
    if (scriptFrames > 0) return scriptFrames + kAfterScriptFrames;
    return kDemoFrames;
}

// What a run started without --headless and with no display does instead, said at its start.
std::string noDisplayLine(const Options& options, int scriptFrames) {
    std::string what = "no display found (DISPLAY and WAYLAND_DISPLAY are not set): running headless instead, ";
    const int frames = frameBudget(options, scriptFrames, false);
    if (options.autopilot || !options.replayFile.empty() || scriptFrames > 0 || options.frames >= 0)
        what += "without a picture";
    else
        what += "a demo of " + std::to_string(frames) + " frames without a picture (--autopilot plays whole races)";
    return what + "; --window insists on a window";
}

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

}  // namespace

struct Run::State {
    explicit State(const Options& o) : options(o), engine(o.seed), between(options, false) {}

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
    bool replayUnreadable = false;  // --replay named a file with nothing to play
};

namespace {

// The version a recording names: the version line without the program's name.
std::string recordedVersion() {
    const std::string line = versionLine();
    const auto space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

// A replay runs as its recording did: its seed, scene, level, bicycle, frame rate, phone and adverts.
void takeReplayHeader(Options& o, const game::ReplayHeader& h, eng::Log& log) {
    if (h.game != recordedVersion())
        log.warn("replay: recorded by " + (h.game.empty() ? std::string("an unnamed game") : "bikerace " + h.game) +
                 ", this is bikerace " + recordedVersion() + ": it may diverge");
    if (o.autopilot || o.chaos || !o.inputFile.empty())
        log.warn("--replay plays the recording's input; the autopilot and input scripts are not used");
    o.autopilot = o.chaos = false;
    o.inputFile.clear();
    o.seed = h.seed;
    o.scene = h.scene;
    o.level = h.level;
    o.bike = h.bike;
    o.fps = h.fps;
    o.phone = h.phone;
    o.adSettings = h.ads;
}

// What the simulated adverts were told, $BIKERACE_ADS first as the services read them.
std::string adSettingsOf(const Options& o) {
    const char* env = std::getenv("BIKERACE_ADS");
    std::string all = env && *env ? env : "";
    if (!o.adSettings.empty()) all += (all.empty() ? "" : ";") + o.adSettings;
    return all;
}

}  // namespace

Run::Run(const Options& given) : s_(std::make_unique<State>(given)) {
    StopSignal::install();
    State& s = *s_;
    eng::Engine& engine = s.engine;
    const Options& options = s.options;
    engine.log().setEcho(!options.quiet);
    engine.log().setVerbose(options.verbose);
    const bool logFileOpen = options.logFile.empty() || engine.log().openFile(options.logFile);
    // A log sent in with a report says first which game wrote it.
    engine.log().info(versionLine());
    if (!logFileOpen) engine.log().warn("cannot open the log file " + options.logFile);
    if (!options.replayFile.empty()) {
        s.replay = game::Replay::load(options.replayFile, engine.log());
        if (s.replay->endFrame() == 0) {
            engine.log().error("replay: nothing to play in \"" + options.replayFile + "\"");
            s.replayUnreadable = true;
            s.over = true;
            return;
        }
        takeReplayHeader(s.options, s.replay->header(), engine.log());
        engine.random().setSeed(options.seed);
        // A race's own recording goes on from where the race began in its run.
        if (auto random = s.replay->header().random) engine.random().setState({random->first, random->second});
    }
    engine.app().setDevelopmentRun(!options.phone);

    const std::filesystem::path data = dataFolder(options);
    s.data = data;
    sayWhereSavesGo(options, data, engine.log());
    // Before anything reads or writes the folder's files.
    s.lock = std::make_unique<eng::DataFolderLock>(data, engine.log());
    if (s.lock->inUse()) {
        s.folderInUse = true;
        s.over = true;
        return;
    }
    // A replay starts from the preferences its recording started from, and never saves them.
    auto& prefs = s.replay ? engine.addService(std::make_unique<eng::PrefsStore>(engine.log()))
                           : engine.addService(std::make_unique<eng::PrefsStore>(data / "prefs.json", engine.log(),
                                                                                 game::savedKeyType));
    if (s.replay)
        for (const auto& [key, value] : s.replay->header().prefs) {
            if (const auto* n = std::get_if<int32_t>(&value)) prefs.SetInt(key, *n);
            else prefs.SetString(key, std::get<std::string>(value));
        }
    s.prefs = &prefs;
    if (options.level > 0) prefs.SetInt("EnvNumber", options.level);
    if (options.bike > 0) prefs.SetInt("CycleCount", options.bike);

    int scriptFrames = 0;
    std::unique_ptr<eng::InputSource> source = player(engine, options, s.replay ? &*s.replay : nullptr, scriptFrames);
    const bool wantWindow = !options.headless && (options.window || displayPresent());
    if (!options.headless && !wantWindow) engine.log().info(noDisplayLine(options, scriptFrames));
    // A recording stands between the input layer and whoever plays.
    if (!options.recordFile.empty() && options.chaos)
        engine.log().warn("--record: the advert failures --chaos makes are not input, so its replay may diverge");
    // Every race of a game played is recorded too (a replay's are not: watching keeps nothing).
    eng::InputRecorder* recording = nullptr;
    eng::InputRecorder* raceRecording = nullptr;
    const bool keepRaces = kKeepsBestRaces && !s.replay;
    auto recorded = [&](std::unique_ptr<eng::InputSource> player) -> std::unique_ptr<eng::InputSource> {
        if (keepRaces) {
            auto recorder = std::make_unique<eng::InputRecorder>(std::move(player));
            raceRecording = recorder.get();
            player = std::move(recorder);
        }
        if (options.recordFile.empty()) return player;
        auto recorder = std::make_unique<eng::InputRecorder>(std::move(player));
        recording = recorder.get();
        return recorder;
    };

#if BIKERACE_HAVE_WINDOW
    if (wantWindow) {
        eng::SdlOptions sdl;
        sdl.phoneEmulation = options.phone;
        sdl.uncapped = options.uncapped;
        sdl.window.fullscreen = options.fullscreen.value_or(prefs.GetInt(kFullscreenKey) == 1);
        sdl.window.flavour = options.glesContext ? eng::GlFlavour::Es30 : eng::GlFlavour::Core33;
        if (!options.fontFile.empty()) sdl.fontFiles = {options.fontFile};
        s.platform = eng::installSdlServices(engine, sdl);
        if (s.platform) {
            s.windowed = true;
            // Painted once the window shows its first picture, which need not wait for it.
            const scenes::IconPicture icon = scenes::paintGameIcon(engine, kWindowIconSize);
            s.platform->window().setIcon(icon.size, icon.rgba);
            // Recorded, the window's own devices play through the recorder.
            if (!source && keepRaces) {
                // The player's own devices, in the seat that a watched race takes over.
                auto seat = std::make_unique<game::ReplaySeat>(
                    std::make_unique<eng::SdlInputSource>(s.platform->sharedWindow(), options.phone));
                s.seat = seat.get();
                source = std::move(seat);
                s.watching = &engine.addService(std::make_unique<game::Watching>(data / "replays", engine.log()));
            } else if (!source && !options.recordFile.empty()) {
                source = std::make_unique<eng::SdlInputSource>(s.platform->sharedWindow(), options.phone);
            }
            if (source) eng::input(engine).setSource(recorded(std::move(source)));
        } else {
            engine.log().warn("no window could be opened; running headless");
        }
    }
#else
    if (wantWindow && options.window) engine.log().warn("this build has no window; running headless");
#endif
    if (!s.windowed) eng::installHeadlessServices(engine, recorded(std::move(source)));
    if (s.replay && s.replay->header().screen)
        engine.app().setScreenSize(s.replay->header().screen->x, s.replay->header().screen->y);
    if (!s.windowed && !options.screenshots.empty())
        engine.log().warn("--screenshot-at: a run without a window draws nothing, so no picture is saved");
    // The desktop's stand-ins for the phone's services: both simulated ad networks, analytics in the
    // data folder, the address opener and the share bridge. Services a port installed first are kept.
    eng::installDesktopServices(engine, {data, options.assetFolder.empty() ? assetFolder() : std::filesystem::path(options.assetFolder),
                                         s.windowed || (s.replay && s.replay->header().window), options.adSettings});
#if BIKERACE_HAVE_WINDOW
    // In a window the shared text also goes on the desktop's clipboard, ready to paste.
    if (auto* bridge = dynamic_cast<eng::DesktopJavaBridge*>(&eng::javaBridge(engine)); bridge && s.windowed)
        bridge->onClipboard([&engine](const std::string& text) { eng::setSystemClipboard(text, engine.log()); });
#endif

    scenes::registerBuildList(engine);
    // Debug builds and chaos runs stop at the first broken invariant.
    s.invariants = options.chaos || game::Invariants::kOnInEveryRun ? &game::Invariants::install(engine) : nullptr;
    const int first = startScene(engine, options.scene);
    // Straight into a race, past the shop that picks bicycle 1 in every run: without a bicycle the
    // race would keep launch settings (no boost strength), so it gets the shop's pick.
    const int bike = prefs.GetInt("CycleCount");
    if (engine.scenes().nameOf(first) == game::RaceWatch::kRaceScene && (bike < 1 || bike > 3)) {
        prefs.SetInt("CycleCount", 1);
        engine.log().info("no bicycle chosen: racing bicycle 1");
    }
    game::ReplayHeader header;
    header.game = recordedVersion();
    header.fps = options.fps;
    header.phone = options.phone;
    header.window = s.windowed || (s.replay && s.replay->header().window);
    header.ads = adSettingsOf(options);
    header.screen = glm::ivec2(engine.app().screenWidth(), engine.app().screenHeight());
    if (raceRecording) {
        s.races = std::make_unique<game::RaceRecorder>(header, *raceRecording);
        s.bestRaces = std::make_unique<game::ReplayStore>(data / "replays", engine.log());
    }
    if (recording) {
        header.seed = options.seed;
        header.scene = options.scene;
        header.level = options.level;
        header.bike = options.bike;
        header.prefs = prefs.values();
        s.recorder = std::make_unique<game::Recorder>(std::move(header), *recording);
    }
    if (s.replay && s.replay->header().physics) engine.setFixedAccumulator(*s.replay->header().physics);
    engine.scenes().LoadScene(first);
    s.throughMenus = options.autopilot && engine.scenes().nameOf(first) != game::RaceWatch::kRaceScene;
    s.between.setThroughMenus(s.throughMenus);
    for (const auto& shot : options.screenshots)
        if (shot.frame == 1) eng::renderer(engine).CaptureScreenshot(shot.path);
    s.budget = frameBudget(options, scriptFrames, s.windowed);
}

Run::~Run() = default;

eng::Engine& Run::engine() { return s_->engine; }

bool Run::windowed() const { return s_->windowed; }

int Run::frameRate() const {
    if (s_->options.fps > 0) return s_->options.fps;
    const int target = s_->engine.app().targetFrameRate();
    return target > 0 ? target : 30;
}

double Run::waitForNextFrame() {
#if BIKERACE_HAVE_WINDOW
    if (s_->windowed) return s_->platform->waitForNextFrame(s_->engine);
#endif
    return 1.0 / frameRate();
}

bool Run::frame(double realSeconds) {
    State& s = *s_;
    if (s.over || (s.budget >= 0 && s.frames >= s.budget) || s.engine.app().quitRequested()) {
        s.over = true;
        return false;
    }
    const int frame = s.engine.time().frameCount() + 1;
    if (s.watch)
        if (auto seconds = s.watch->replay.frameTime(frame - s.watch->firstFrame + 1)) realSeconds = *seconds;
    if (s.replay) {
        // The recorded frame times, not the clock: a window's replay shows its frames at their pace.
        if (auto seconds = s.replay->frameTime(frame)) realSeconds = *seconds;
        if (auto size = s.replay->screenFrom(frame)) s.engine.app().setScreenSize(size->x, size->y);
    }
    s.engine.step(realSeconds);
    ++s.frames;
    if (s.recorder) s.recorder->afterFrame(s.engine, frame, realSeconds);
    if (s.races) s.races->afterFrame(s.engine, frame, realSeconds);
    if (s.replay) s.replay->verify(frame, s.engine);
    s.between(s.engine);
    // A clear is kept as the level's best race when it beats the kept one.
    if (const auto& ended = s.between.ended(); ended && s.races && !s.watch && ended->outcome == "levelclear")
        s.bestRaces->offer(ended->level, ended->seconds, s.races->recordingOf(frame, ended->seconds));
    if (s.watch) {
        const int watched = frame - s.watch->firstFrame + 1;
        s.watch->replay.verify(watched, s.engine);
        const bool back = s.seat->takeBack();
        if (back || watched >= s.watch->replay.endFrame()) {
            s.engine.log().info(back ? "watching: back to the mode screen" : "watching: the race is over; back to the mode screen");
            stopWatching();
        }
    } else if (s.watching) {
        if (auto level = s.watching->take()) startWatching(*level, frame + 1);
    }
    // Back from a watched race: the shop has started, and shows its mode screen.
    if (s.backToModeScreen && !s.engine.scenes().loadPending() && s.engine.scenes().activeName() == "Shop") {
        game::shop::isShop = false;
        game::shop::isModeScreen = true;
        s.backToModeScreen = false;
    }
    if (s.replay && s.replay->focusLostAfter(frame)) pauseAndSave();
#if BIKERACE_HAVE_WINDOW
    if (s.windowed) {
        // A replay's window plays only what was recorded, its focus losses among them.
        if (s.platform->takeFocusLost() && !s.replay && !s.watch) {
            if (s.recorder) s.recorder->focusLost(frame);
            pauseAndSave();
        }
        // F11 changed the window: remembered for the next start.
        if (s.options.rememberFullscreen) {
            const int fullscreen = s.platform->window().fullscreen() ? 1 : 0;
            if (s.prefs->GetInt(kFullscreenKey, -1) != fullscreen) s.prefs->SetInt(kFullscreenKey, fullscreen);
        }
    }
#endif
    if ((s.budget >= 0 && s.frames >= s.budget) || s.engine.app().quitRequested()) s.over = true;
    return !s.over;
}

void Run::startWatching(int level, int firstFrame) {
    State& s = *s_;
    eng::Engine& engine = s.engine;
    const auto file = s.watching->store().fileOf(level);
    game::Replay replay = game::Replay::load(file.string(), engine.log());
    if (replay.script().events().empty()) {
        engine.log().warn("cannot watch the race of level " + std::to_string(level) + ": nothing to play in " + file.string());
        return;
    }
    engine.log().info("watching the best race of level " + std::to_string(level));
    // What the player has is on disk; the watched race runs on the preferences it was ridden with,
    // which are never saved.
    s.prefs->Save();
    auto& stand = engine.addService(std::make_unique<eng::PrefsStore>(engine.log()));
    for (const auto& [key, value] : replay.header().prefs) {
        if (const auto* n = std::get_if<int32_t>(&value)) stand.SetInt(key, *n);
        else stand.SetString(key, std::get<std::string>(value));
    }
    s.prefs = &stand;
    if (s.invariants) s.invariants->storeSwapped();
    if (auto random = replay.header().random) engine.random().setState({random->first, random->second});
    if (auto physics = replay.header().physics) engine.setFixedAccumulator(*physics);
    s.seat->watch(replay.script(), firstFrame);
    s.watch = State::Watch{std::move(replay), firstFrame};
    engine.scenes().LoadScene(game::RaceWatch::kRaceScene);
}

void Run::stopWatching() {
    State& s = *s_;
    eng::Engine& engine = s.engine;
    s.seat->stopWatching();
    s.watch.reset();
    // The player's own preferences again, as they were saved before watching.
    s.prefs = &engine.addService(
        std::make_unique<eng::PrefsStore>(s.data / "prefs.json", engine.log(), game::savedKeyType));
    if (s.invariants) s.invariants->storeSwapped();
    engine.scenes().LoadScene("Shop");
    s.backToModeScreen = true;
}

void Run::pauseAndSave() {
    if (s_->folderInUse || s_->replayUnreadable) return;
    auto* race = s_->engine.FindObjectOfType<game::SimpleGUI>();
    if (race && game::playerControl::raceRunning()) race->pause_Func();
    s_->prefs->Save();
}

int Run::finish() {
    State& s = *s_;
    const Options& options = s.options;
    if (s.folderInUse) return kExitDataFolderInUse;
    if (s.replayUnreadable) return kExitReplayUnreadable;
    int code = 0;
    // An autopilot run that never saw its race end says so, rather than passing for a finished race.
    if (options.autopilot && s.between.watch().racesEnded() < options.races) {
        if (auto cut = s.between.watch().unfinished(s.engine)) std::cout << cut->json() << std::endl;
        s.engine.log().error("the autopilot's race did not end within the run");
        code = kExitRaceUnfinished;
    } else if (options.autopilot && !s.between.done(s.engine)) {
        // Its coins are banked only on the way home.
        s.engine.log().error("the autopilot did not get back to the shop after its last race");
        code = kExitRaceUnfinished;
    }
    // A recorded or replayed run ends with the race under way, so that the two can be compared.
    if (!options.autopilot && (s.recorder || s.replay))
        if (auto cut = s.between.watch().unfinished(s.engine)) std::cout << cut->json() << std::endl;
    if (s.replay && s.replay->diverged()) {
        s.engine.log().error("the replay diverged from its recording at frame " + std::to_string(s.replay->divergedAt()));
        code = kExitReplayDiverged;
    }
    if (s.recorder && !game::ReplayStore::write(options.recordFile, s.recorder->text(s.engine.time().frameCount()),
                                                s.engine.log()))
        code = kExitRecordingNotWritten;
    if (s.invariants && s.invariants->broken()) code = game::Invariants::kExitCode;
    // A normal quit keeps what was set.
    if (!s.prefs->Save()) return kExitSaveFailed;
    // What the next run will find.
    if (s.throughMenus) std::cout << game::SavedProgress::of(*s.prefs).json() << std::endl;
    return code;
}

int runToEnd(Run& run) {
    while (run.frame(run.waitForNextFrame())) {
    }
    return run.finish();
}

}  // namespace app
