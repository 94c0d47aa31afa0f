#include "app/Runner.h"

#include <memory>
#include <string>

#include "app/RunState.h"
#include "game/menus/shop.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/RaceAdverts.h"
#include "game/replay/ReplayMarks.h"
#include "game/state/SavedKeys.h"
#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesAnalytics.h"

namespace app {

namespace {

constexpr int kExitSaveFailed = 3;
constexpr int kExitRaceUnfinished = 4;
constexpr int kExitDataFolderInUse = 6;
constexpr int kExitReplayDiverged = 7;
constexpr int kExitRecordingNotWritten = 8;
constexpr int kExitReplayCut = 9;
constexpr int kExitReplayStopped = 10;
// As a command line that cannot be read: nothing was played.
constexpr int kExitReplayUnreadable = 2;

}  // namespace

Run::Run(const Options& given) : s_(std::make_unique<RunState>(given)) {
    StopSignal::install();
    assemble(*s_);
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
    RunState& s = *s_;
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
    if (s.recorder) {
        const bool wasFull = s.recorder->full();
        s.recorder->afterFrame(s.engine, frame, realSeconds);
        if (!wasFull && s.recorder->full())
            s.engine.log().warn("--record: the recording is as long as a replay reads (" +
                                std::to_string(eng::InputScript::kMaxScriptBytes >> 20) + " MiB) at frame " +
                                std::to_string(frame) + ": it ends there, and the run goes on unrecorded");
    }
    if (s.races) s.races->afterFrame(s.engine, frame, realSeconds);
    if (s.replay) s.replay->verify(frame, s.engine);
    s.between(s.engine);
    // A clear is kept as the level's best race when it beats the kept one.
    if (const auto& ended = s.between.ended(); ended && s.races && !s.watch && ended->outcome == "levelclear") {
        std::string why;
        if (auto recording = s.races->recordingOf(frame, ended->seconds, why))
            s.bestRaces->offer(ended->level, ended->seconds, *recording);
        else
            s.engine.log().warn("replays: the race of level " + std::to_string(ended->level) + " is not kept: " + why);
    }
    if (s.watch) {
        const int watched = frame - s.watch->firstFrame + 1;
        s.watch->replay.verify(watched, s.engine);
        // The race paused where the player left it.
        if (s.watch->replay.focusLostAfter(watched)) pauseAndSave();
        // Escape or the pad's back, or a click or a tap on the way out on the screen.
        const bool backKey = s.seat->takeBack();
        const bool back = game::ReplayMarks::wayOutUnder(s.engine, s.seat->takeClicks()) || backKey;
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
        if (s.platform->takeFocusLost()) playerLeft();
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
    RunState& s = *s_;
    eng::Engine& engine = s.engine;
    const auto file = s.watching->store().fileOf(level);
    // Read again: the file may have changed since the mode screen offered it.
    std::optional<game::Replay> kept = s.watching->store().keptRace(level, engine.log());
    if (!kept || !kept->header().best || kept->script().events().empty()) {
        engine.log().warn("cannot watch the race of level " + std::to_string(level) + ": " + file.string() +
                          " is damaged or does not replay on its own");
        s.watching->failed(level);
        return;
    }
    engine.log().info("watching the best race of level " + std::to_string(level));
    game::Replay& replay = *kept;
    s.watching->started({level, *replay.header().best});
    // What the player has is on disk; the watched race runs on the preferences it was ridden with,
    // which are never saved.
    s.prefs->Save();
    auto& stand = engine.addService(std::make_unique<eng::PrefsStore>(engine.log()));
    setAll(stand, replay.header().prefs);
    s.prefs = &stand;
    // Nor are its analytics events the player's.
    engine.addService<eng::Analytics>(std::make_unique<eng::RecordingAnalytics>());
    if (s.invariants) s.invariants->storeSwapped();
    if (auto random = replay.header().random) engine.random().setState({random->first, random->second});
    if (auto physics = replay.header().physics) engine.setFixedAccumulator(*physics);
    if (replay.header().adverts) game::RaceAdverts::start(engine);
    game::RaceAdverts::setEndByThemselves(engine,
                                          game::RaceAdverts::endByThemselves(replay.header().window, replay.header().ads));
    if (s.ghosts) s.ghosts->setWatching(true);
    s.seat->watch(replay.script(), firstFrame);
    s.watch = RunState::Watch{std::move(replay), firstFrame};
    engine.scenes().LoadScene(game::RaceWatch::kRaceScene);
}

void Run::stopWatching() {
    RunState& s = *s_;
    eng::Engine& engine = s.engine;
    s.seat->stopWatching();
    s.watching->stopped();
    s.watch.reset();
    if (s.ghosts) s.ghosts->setWatching(false);
    game::RaceAdverts::setEndByThemselves(engine, s.advertsEndByThemselves);
    // The player's own preferences again, as they were saved before watching.
    s.prefs = &engine.addService(
        std::make_unique<eng::PrefsStore>(s.data / "prefs.json", engine.log(), game::savedKeyType));
    engine.addService<eng::Analytics>(
        std::make_unique<eng::JsonLinesAnalytics>(s.data / eng::JsonLinesAnalytics::kFileName, engine.log()));
    if (s.invariants) s.invariants->storeSwapped();
    engine.scenes().LoadScene("Shop");
    s.backToModeScreen = true;
}

void Run::playerLeft() {
    RunState& s = *s_;
    if (s.replay || s.watch) return;
    const int frame = s.engine.time().frameCount();
    if (s.recorder) s.recorder->focusLost(frame);
    if (s.races) s.races->focusLost(frame);
    pauseAndSave();
}

void Run::pauseAndSave() {
    if (s_->folderInUse || s_->replayUnreadable) return;
    auto* race = s_->engine.FindObjectOfType<game::SimpleGUI>();
    if (race && game::playerControl::raceRunning()) race->pause_Func();
    s_->prefs->Save();
}

int Run::finish() {
    RunState& s = *s_;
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
    } else if (s.replay && StopSignal::raised() && s.frames < s.budget) {
        // Not played to its end, so not found to match it either.
        s.engine.log().error("the replay was stopped at frame " + std::to_string(s.frames) + " of its " +
                             std::to_string(s.budget));
        code = kExitReplayStopped;
    } else if (s.replay && s.replay->cut()) {
        s.engine.log().error("the recording is cut short: it has no end line, and played to its frame " +
                             std::to_string(s.replay->endFrame()) + " only");
        code = kExitReplayCut;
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
