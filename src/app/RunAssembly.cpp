// The run's assembly, in the order assemble() takes it; each step sets up what it names.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include <glm/vec2.hpp>

#include "app/RunState.h"
#include "app/Runner.h"
#include "game/replay/Ghosts.h"
#include "game/replay/RaceAdverts.h"
#include "game/state/SavedKeys.h"
#include "game/tools/Autopilot.h"
#include "game/tools/Chaos.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/backend/headless/InputRecorder.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/input/Input.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/DesktopServices.h"
#include "scenes/BuildList.h"
#include "scenes/GameIcon.h"

#if BIKERACE_HAVE_WINDOW
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlInputSource.h"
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
    if (const int index = sceneIndex(engine, scene); index >= 0) return index;
    engine.log().warn("no scene \"" + eng::InputScript::printable(scene) +
                      "\" in the build list; starting at the first scene");
    return 0;
}

bool displayPresent() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

// Who plays: the autopilot, a script, or (null) the backend's own devices.
std::unique_ptr<eng::InputSource> whoPlays(eng::Engine& engine, const Options& options, const game::Replay* replay,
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

// The version a recording names: the version line without the program's name.
std::string recordedVersion() {
    const std::string line = versionLine();
    const auto space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

// A replay runs as its recording did: its seed, scene, level, bicycle, frame rate, phone and adverts.
void takeReplayHeader(Options& o, const game::ReplayHeader& h, eng::Log& log) {
    if (h.game != recordedVersion())
        log.warn("replay: recorded by " +
                 (h.game.empty() ? std::string("an unnamed game") : "bikerace " + eng::InputScript::printable(h.game)) +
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

// Full-screen adverts wait for their close button in a window; a replay's do as its recording's
// did, whether it plays in a window or not.
bool advertsWaitForThePlayer(const RunState& s) { return s.replay ? s.replay->header().window : s.windowed; }

// The steps, in their order.

// The log first, so that all that follows can say what went wrong.
void openLog(RunState& s) {
    eng::Log& log = s.engine.log();
    log.setEcho(!s.options.quiet);
    log.setVerbose(s.options.verbose);
    const bool logFileOpen = s.options.logFile.empty() || log.openFile(s.options.logFile);
    // A log sent in with a report says first which game wrote it.
    log.info(versionLine());
    if (!logFileOpen) log.warn("cannot open the log file " + s.options.logFile);
}

// --replay: the recording, whose header then shapes the run. False when it holds nothing to play.
bool readReplay(RunState& s) {
    eng::Engine& engine = s.engine;
    if (!s.options.replayFile.empty()) {
        s.replay = game::Replay::load(s.options.replayFile, engine.log());
        if (s.replay->endFrame() == 0) {
            engine.log().error("replay: nothing to play in \"" + s.options.replayFile + "\"");
            s.replayUnreadable = true;
            s.over = true;
            return false;
        }
        takeReplayHeader(s.options, s.replay->header(), engine.log());
        engine.random().setSeed(s.options.seed);
        // A race's own recording goes on from where the race began in its run.
        if (auto random = s.replay->header().random) engine.random().setState({random->first, random->second});
    }
    engine.app().setDevelopmentRun(!s.options.phone);
    // A desktop window is pointed at with a mouse; standing for a phone, it is touched.
    engine.app().setTouchScreen(s.options.phone);
    return true;
}

// Before anything reads or writes the folder's files. False when another game has it.
bool lockDataFolder(RunState& s) {
    s.data = dataFolder(s.options);
    sayWhereSavesGo(s.options, s.data, s.engine.log());
    s.lock = std::make_unique<eng::DataFolderLock>(s.data, s.engine.log());
    if (!s.lock->inUse()) return true;
    s.folderInUse = true;
    s.over = true;
    return false;
}

// The saved preferences, with the level and bicycle asked for. A replay starts from the preferences
// its recording started from, and never saves them.
void openSaves(RunState& s) {
    eng::Engine& engine = s.engine;
    auto& prefs = s.replay ? engine.addService(std::make_unique<eng::PrefsStore>(engine.log()))
                           : engine.addService(std::make_unique<eng::PrefsStore>(s.data / "prefs.json", engine.log(),
                                                                                 game::savedKeyType));
    if (s.replay) setAll(prefs, s.replay->header().prefs);
    s.prefs = &prefs;
    if (s.options.level > 0) prefs.SetInt("EnvNumber", s.options.level);
    if (s.options.bike > 0) prefs.SetInt("CycleCount", s.options.bike);
}

// Who plays and the recorders that stand between them and the input layer: every race of a game
// played (a replay's are not: watching keeps nothing) and, outermost, --record's whole run.
struct InputChain {
    std::unique_ptr<eng::InputSource> player;  // null: the backend's own devices
    int scriptFrames = 0;
    bool keepRaces = false;
    bool recordRun = false;
    eng::InputRecorder* races = nullptr;
    eng::InputRecorder* run = nullptr;

    static InputChain of(RunState& s) {
        InputChain chain;
        chain.player = whoPlays(s.engine, s.options, s.replay ? &*s.replay : nullptr, chain.scriptFrames);
        chain.keepRaces = !s.replay;
        chain.recordRun = !s.options.recordFile.empty();
        if (chain.recordRun && s.options.chaos)
            s.engine.log().warn("--record: the advert failures --chaos makes are not input, so its replay may diverge");
        return chain;
    }
    // Whoever plays, behind the recorders.
    std::unique_ptr<eng::InputSource> recorded(std::unique_ptr<eng::InputSource> source) {
        if (keepRaces) {
            auto recorder = std::make_unique<eng::InputRecorder>(std::move(source));
            races = recorder.get();
            source = std::move(recorder);
        }
        if (!recordRun) return source;
        auto recorder = std::make_unique<eng::InputRecorder>(std::move(source));
        run = recorder.get();
        return recorder;
    }
};

// The window when one is wanted and can be opened, its devices in the chain when they are recorded;
// else the headless backend.
void openWindowOrHeadless(RunState& s, InputChain& chain) {
    eng::Engine& engine = s.engine;
    const Options& options = s.options;
    const bool wantWindow = !options.headless && (options.window || displayPresent());
    if (!options.headless && !wantWindow) engine.log().info(noDisplayLine(options, chain.scriptFrames));
#if BIKERACE_HAVE_WINDOW
    if (wantWindow) {
        eng::SdlOptions sdl;
        sdl.phoneEmulation = options.phone;
        sdl.uncapped = options.uncapped;
        sdl.window.fullscreen = options.fullscreen.value_or(s.prefs->GetInt(kFullscreenKey) == 1);
        sdl.window.flavour = options.glesContext ? eng::GlFlavour::Es30 : eng::GlFlavour::Core33;
        if (!options.fontFile.empty()) sdl.fontFiles = {options.fontFile};
        s.platform = eng::installSdlServices(engine, sdl);
        if (s.platform) {
            s.windowed = true;
            // Painted once the window shows its first picture, which need not wait for it.
            const scenes::IconPicture icon = scenes::paintGameIcon(engine, kWindowIconSize);
            s.platform->window().setIcon(icon.size, icon.rgba);
            // Recorded, the window's own devices play through the recorder.
            if (!chain.player && chain.keepRaces) {
                // The player's own devices, in the seat that a watched race takes over.
                auto seat = std::make_unique<game::ReplaySeat>(
                    std::make_unique<eng::SdlInputSource>(s.platform->sharedWindow(), options.phone));
                s.seat = seat.get();
                chain.player = std::move(seat);
                s.watching = &engine.addService(std::make_unique<game::Watching>(s.data / "replays", engine.log()));
            } else if (!chain.player && chain.recordRun) {
                chain.player = std::make_unique<eng::SdlInputSource>(s.platform->sharedWindow(), options.phone);
            }
            if (chain.player) eng::input(engine).setSource(chain.recorded(std::move(chain.player)));
        } else {
            engine.log().warn("no window could be opened; running headless");
        }
    }
#else
    if (wantWindow && options.window) engine.log().warn("this build has no window; running headless");
#endif
    if (!s.windowed) eng::installHeadlessServices(engine, chain.recorded(std::move(chain.player)));
    if (s.replay && s.replay->header().screen)
        engine.app().setScreenSize(s.replay->header().screen->x, s.replay->header().screen->y);
    if (!s.windowed && !options.screenshots.empty())
        engine.log().warn("--screenshot-at: a run without a window draws nothing, so no picture is saved");
}

// The desktop's stand-ins for the phone's services: both simulated ad networks, analytics in the
// data folder, the address opener and the share bridge. Services a port installed first are kept.
void installServices(RunState& s) {
    eng::Engine& engine = s.engine;
    const Options& options = s.options;
    // A replay's races were never ridden: its analytics events stay in memory.
    eng::installDesktopServices(
        engine, {s.replay ? std::filesystem::path() : s.data,
                 options.assetFolder.empty() ? assetFolder() : std::filesystem::path(options.assetFolder),
                 advertsWaitForThePlayer(s), options.adSettings});
    s.advertsEndByThemselves = game::RaceAdverts::endByThemselves(advertsWaitForThePlayer(s), adSettingsOf(options));
#if BIKERACE_HAVE_WINDOW
    // In a window the shared text also goes on the desktop's clipboard, ready to paste.
    if (auto* bridge = dynamic_cast<eng::DesktopJavaBridge*>(&eng::javaBridge(engine)); bridge && s.windowed)
        bridge->onClipboard([&engine](const std::string& text) { eng::setSystemClipboard(text, engine.log()); });
#endif
}

// The scenes and the invariants that watch them; the index of the scene the run starts in.
int prepareScenes(RunState& s) {
    eng::Engine& engine = s.engine;
    scenes::registerBuildList(engine);
    // Debug builds and chaos runs stop at the first broken invariant.
    s.invariants =
        s.options.chaos || game::Invariants::kOnInEveryRun ? &game::Invariants::install(engine) : nullptr;
    const int first = startScene(engine, s.options.scene);
    // Straight into a race, past the shop that picks bicycle 1 in every run: without a bicycle the
    // race would keep launch settings (no boost strength), so it gets the shop's pick.
    const int bike = s.prefs->GetInt("CycleCount");
    if (engine.scenes().nameOf(first) == game::RaceWatch::kRaceScene && (bike < 1 || bike > 3)) {
        s.prefs->SetInt("CycleCount", 1);
        engine.log().info("no bicycle chosen: racing bicycle 1");
    }
    return first;
}

// What a recording of this run says before its first frame. Every race's shares what the whole run
// does (version, rate, phone, window, adverts, screen) and adds where the race began; --record's
// adds the options and the preferences the run starts from.
game::ReplayHeader recordingHeader(RunState& s, bool wholeRun) {
    const Options& options = s.options;
    game::ReplayHeader header;
    header.game = recordedVersion();
    header.fps = options.fps;
    header.phone = options.phone;
    header.window = advertsWaitForThePlayer(s);
    header.ads = adSettingsOf(options);
    header.screen = glm::ivec2(s.engine.app().screenWidth(), s.engine.app().screenHeight());
    if (!wholeRun) return header;
    header.seed = options.seed;
    header.scene = options.scene;
    header.level = options.level;
    header.bike = options.bike;
    header.prefs = s.prefs->values();
    return header;
}

void startRecorders(RunState& s, const InputChain& chain) {
    if (chain.races) {
        s.races = std::make_unique<game::RaceRecorder>(recordingHeader(s, false), *chain.races);
        s.bestRaces = std::make_unique<game::ReplayStore>(s.data / "replays", s.engine.log());
        // What is kept rides again: the best race of a level is the ghost of its next races.
        s.ghosts = &s.engine.addService(std::make_unique<game::Ghosts>(s.data / "replays"));
    }
    if (chain.run) s.recorder = std::make_unique<game::Recorder>(recordingHeader(s, true), *chain.run);
}

// The first scene, from where a replay's recording began; the run's frames counted from there.
void startFirstScene(RunState& s, int first, int scriptFrames) {
    eng::Engine& engine = s.engine;
    if (s.replay && s.replay->header().physics) engine.setFixedAccumulator(*s.replay->header().physics);
    if (s.replay && s.replay->header().adverts) game::RaceAdverts::start(engine);
    if (s.races) s.races->begin(engine);
    engine.scenes().LoadScene(first);
    s.throughMenus = s.options.autopilot && engine.scenes().nameOf(first) != game::RaceWatch::kRaceScene;
    s.between.setThroughMenus(s.throughMenus);
    for (const auto& shot : s.options.screenshots)
        if (shot.frame == 1) eng::renderer(engine).CaptureScreenshot(shot.path);
    s.budget = frameBudget(s.options, scriptFrames, s.windowed);
}

}  // namespace

int sceneIndex(eng::Engine& engine, const std::string& scene) {
    const int byName = engine.scenes().indexOf(scene);
    if (byName >= 0) return byName;
    try {
        const int index = std::stoi(scene);
        if (index >= 0 && index < engine.scenes().sceneCount()) return index;
    } catch (const std::exception&) {
    }
    return -1;
}

// The saved preferences a recording holds, set in a store.
void setAll(eng::PrefsStore& prefs, const eng::PrefsStore::Values& values) {
    for (const auto& [key, value] : values) {
        if (const auto* n = std::get_if<int32_t>(&value)) prefs.SetInt(key, *n);
        else prefs.SetString(key, std::get<std::string>(value));
    }
}

void assemble(RunState& s) {
    openLog(s);
    if (!readReplay(s) || !lockDataFolder(s)) return;
    openSaves(s);
    InputChain chain = InputChain::of(s);
    openWindowOrHeadless(s, chain);
    installServices(s);
    const int first = prepareScenes(s);
    startRecorders(s, chain);
    startFirstScene(s, first, chain.scriptFrames);
}

}  // namespace app
