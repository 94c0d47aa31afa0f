// The game binary records a run and plays the recording back: the same race lines, a divergence
// named on its frame, damaged lines refused one by one, and a window run recorded by hand.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A sanitized game in a window: SDL's bus connection and the GL driver keep allocations that are
// not the game's, so the window runs of a sanitized build leave leak reports off; memory errors are
// still caught.
void leaksOfTheWindowAside() {
    const char* was = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(was ? was : "") + ":detect_leaks=0").c_str(), 1);
}

struct Ran {
    int code = -1;
    std::vector<std::string> races;  // the end-of-race lines
    std::string log;
};

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("BIKERACE_BIN");
        if (!bin || !*bin) GTEST_SKIP() << "BIKERACE_BIN not set";
        bin_ = bin;
        std::string pattern = (fs::temp_directory_path() / "bikerace-replay-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // Runs the game headless with a data folder of the run's own (or the one given); its race lines
    // and its log.
    Ran run(const std::string& args, bool headless = true, fs::path data = {}) {
        ++runs_;
        if (data.empty()) data = dir_ / ("data-" + std::to_string(runs_));
        const fs::path log = dir_ / ("log-" + std::to_string(runs_));
        const std::string cmd = bin_ + (headless ? " --headless" : " --window") + " --quiet --data-dir " +
                                data.string() + " --log " + log.string() + " " + args;
        Ran r;
        FILE* out = ::popen(cmd.c_str(), "r");
        if (!out) return r;
        char buf[4096];
        std::string all;
        while (size_t n = std::fread(buf, 1, sizeof buf, out)) all.append(buf, n);
        const int status = ::pclose(out);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"level\"", 0) == 0) r.races.push_back(line);
        r.log = readFile(log);
        return r;
    }

    fs::path file(const std::string& name) const { return dir_ / name; }

    std::string bin_;
    fs::path dir_;
    int runs_ = 0;
};

// A clear kept by the game rides again as the ghost of the level's next race, which ends as it
// would alone; that race's own recording replays exactly, ghost or none.
TEST_F(ReplayRun, TheKeptRaceRidesAsTheNextRacesGhostAndChangesNothingOfIt) {
    const fs::path data = dir_ / "player";
    const Ran first = run("--autopilot --scene Gameplay --level 3", true, data);
    ASSERT_EQ(first.code, 0) << first.log;
    ASSERT_EQ(first.races.size(), 1u);
    EXPECT_EQ(first.log.find("ghost:"), std::string::npos) << "no ghost before the first clear";
    ASSERT_NE(readFile(data / "replays" / "level-3.replay").find(" pose "), std::string::npos) << "the kept race has no poses";

    const Ran again = run("--autopilot --scene Gameplay --level 3 --record " + file("ghosted.replay").string(), true, data);
    ASSERT_EQ(again.code, 0) << again.log;
    EXPECT_NE(again.log.find("ghost: the best race of level 3"), std::string::npos) << again.log;
    EXPECT_EQ(again.races, first.races);
    const Ran replayed = run("--replay " + file("ghosted.replay").string());
    EXPECT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(replayed.races, first.races);
    EXPECT_EQ(replayed.log.find("ghost:"), std::string::npos) << "a replay rides as recorded, with no ghost of today's";

    // Switched off in the saves, as the settings panel leaves it: no ghost.
    std::string prefs = readFile(data / "prefs.json");
    ASSERT_EQ(prefs.find("GhostOn"), std::string::npos) << prefs;
    writeFile(data / "prefs.json", std::regex_replace(prefs, std::regex("^\\{"), "{\"GhostOn\": \"False\", "));
    const Ran off = run("--autopilot --scene Gameplay --level 3", true, data);
    EXPECT_EQ(off.log.find("ghost:"), std::string::npos) << off.log;
    EXPECT_EQ(off.races, first.races);
}

// Straight into a race, and through the menus (button presses by name, the shop, two races).
TEST_F(ReplayRun, AnAutopilotRunReplaysHeadlessToTheSameRaceLines) {
    for (const std::string& how : {std::string("--scene Gameplay --level 2 --seed 5"), std::string("--races 2 --seed 9")}) {
        SCOPED_TRACE(how);
        const Ran recorded = run("--autopilot " + how + " --record " + file("run.replay").string());
        ASSERT_EQ(recorded.code, 0) << recorded.log;
        ASSERT_FALSE(recorded.races.empty());
        const Ran replayed = run("--replay " + file("run.replay").string());
        EXPECT_EQ(replayed.code, 0) << replayed.log;
        EXPECT_EQ(replayed.races, recorded.races);
        EXPECT_EQ(replayed.log.find("diverges"), std::string::npos) << replayed.log;
    }
}

// Each race a run clears is kept as a recording of its own, from the middle of the run: each
// replays alone to its race's line.
TEST_F(ReplayRun, TheBestRacesARunKeepsReplayToTheirRaceLines) {
    const Ran played = run("--autopilot --races 2 --seed 9");
    ASSERT_EQ(played.code, 0);
    ASSERT_EQ(played.races.size(), 2u);
    const fs::path replays = dir_ / ("data-" + std::to_string(runs_)) / "replays";
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const Ran watched = run("--replay " + (replays / ("level-" + std::to_string(level) + ".replay")).string());
        EXPECT_EQ(watched.code, 0) << watched.log;
        ASSERT_EQ(watched.races.size(), 1u);
        EXPECT_EQ(watched.races[0], played.races[static_cast<size_t>(level - 1)]);
        EXPECT_FALSE(fs::exists(dir_ / ("data-" + std::to_string(runs_)) / "replays")) << "a replay kept a race";
        EXPECT_FALSE(fs::exists(dir_ / ("data-" + std::to_string(runs_)) / "prefs.json")) << "a replay saved";
        EXPECT_FALSE(fs::exists(dir_ / ("data-" + std::to_string(runs_)) / "analytics.jsonl"))
            << "a replay's races went to the player's analytics";
    }
}

// However the run began (straight into a race at any level, several races in a row, through the
// menus), every race it keeps replays alone to that race's line.
TEST_F(ReplayRun, EveryKeptRaceReplaysAloneWhateverStartedTheRun) {
    for (const std::string& how : {std::string("--scene Gameplay --level 1 --seed 7"),
                                   std::string("--scene Gameplay --level 5 --seed 7"),
                                   std::string("--scene Gameplay --level 10 --seed 7"),
                                   std::string("--scene Gameplay --level 2 --races 3 --seed 7"), std::string("--races 2 --seed 9")}) {
        SCOPED_TRACE(how);
        const Ran played = run("--autopilot " + how);
        ASSERT_EQ(played.code, 0) << played.log;
        const fs::path replays = dir_ / ("data-" + std::to_string(runs_)) / "replays";
        int kept = 0;
        for (const std::string& line : played.races) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, std::regex(R"("level":(\d+),"outcome":"levelclear")"))) << line;
            const fs::path file = replays / ("level-" + m[1].str() + ".replay");
            ASSERT_TRUE(fs::exists(file)) << line;
            ++kept;
            const std::string header = readFile(file);
            EXPECT_NE(header.find("\n0 seed " + std::string(how.find("seed 7") != std::string::npos ? "7" : "9") + "\n"),
                      std::string::npos) << header.substr(0, 400);
            const Ran watched = run("--replay " + file.string());
            EXPECT_EQ(watched.code, 0) << watched.log;
            ASSERT_EQ(watched.races.size(), 1u) << watched.log;
            EXPECT_EQ(watched.races[0], line);
        }
        EXPECT_GT(kept, 0);
    }
}

// A kept file that cannot replay on its own (its header has no race start) counts as nothing kept:
// the next clear replaces it, however slow.
TEST_F(ReplayRun, AKeptRaceThatCannotReplayIsReplacedByTheNextClear) {
    const fs::path replays = dir_ / ("data-" + std::to_string(runs_ + 1)) / "replays";
    fs::create_directories(replays);
    writeFile(replays / "level-1.replay", "0 game 1.0.0\n0 seed 1\n0 screen 1280 720\n0 best 1.5\n1 key down UpArrow\n"
                                          "30 check scene Gameplay\n40 end\n");
    const Ran played = run("--autopilot --scene Gameplay --level 1 --seed 7");
    ASSERT_EQ(played.code, 0) << played.log;
    ASSERT_EQ(played.races.size(), 1u);
    const std::string kept = readFile(replays / "level-1.replay");
    EXPECT_EQ(kept.find("0 best 1.5\n"), std::string::npos) << "the unsound race was kept";
    EXPECT_NE(kept.find("0 scene Gameplay\n"), std::string::npos);
}

// The pause brings an interstitial from its second opening on; an Escape while it is up goes to
// the advert, not to the race. A race of a run that came through the menus (where the splash
// started the ad networks), paused twice, replays to its line with its adverts.
TEST_F(ReplayRun, ARacePausedWhileItsAdvertWasUpReplaysTheSame) {
    const Ran menus = run("--autopilot --races 1 --seed 9 --record " + file("menus.replay").string());
    ASSERT_EQ(menus.code, 0) << menus.log;
    // The autopilot's input as a script, with two pauses put in the race: all that came after a
    // pause is played that much later, so the race rides on as it did.
    std::istringstream in(readFile(file("menus.replay")));
    std::vector<std::pair<int, std::string>> lines;
    int raceStart = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        const int frame = std::stoi(line.substr(0, space));
        const std::string rest = line.substr(space + 1);
        if (!raceStart && rest == "check scene Gameplay") raceStart = frame - 29;
        if (frame == 0 || rest.rfind("check ", 0) == 0 || rest.rfind("dt ", 0) == 0 || rest == "end") continue;
        lines.emplace_back(frame, rest);
    }
    ASSERT_GT(raceStart, 0);
    const struct {
        int at, length;
        std::vector<std::pair<int, std::string>> presses;  // frames into the pause
    } pauses[] = {
        {raceStart + 350, 210, {{0, "press PauseButton"}, {200, "press ResumeButton"}}},
        {raceStart + 600, 300, {{0, "press PauseButton"}, {40, "key down Escape"}, {41, "key up Escape"}, {290, "press ResumeButton"}}},
    };
    std::vector<std::pair<int, std::string>> script;
    for (const auto& [frame, rest] : lines) {
        int shift = 0;
        for (const auto& p : pauses) shift += frame >= p.at ? p.length : 0;
        script.emplace_back(frame + shift, rest);
    }
    int before = 0;
    for (const auto& p : pauses) {
        for (const auto& [into, rest] : p.presses) script.emplace_back(p.at + before + into, rest);
        before += p.length;
    }
    std::stable_sort(script.begin(), script.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [frame, rest] : script) text += std::to_string(frame) + " " + rest + "\n";
    writeFile(file("paused.script"), text);

    const Ran played = run("--seed 9 --input " + file("paused.script").string());
    ASSERT_EQ(played.code, 0) << played.log;
    ASSERT_FALSE(played.races.empty());
    ASSERT_NE(played.races[0].find("\"outcome\":\"levelclear\""), std::string::npos) << played.races[0];
    ASSERT_NE(played.log.find("showing \"Test interstitial\" full screen"), std::string::npos) << played.log;
    const fs::path kept = dir_ / ("data-" + std::to_string(runs_)) / "replays" / "level-1.replay";
    const Ran watched = run("--replay " + kept.string());
    EXPECT_EQ(watched.code, 0) << watched.log;
    ASSERT_EQ(watched.races.size(), 1u);
    EXPECT_EQ(watched.races[0], played.races[0]);
    EXPECT_EQ(watched.log.find("diverges"), std::string::npos) << watched.log;

    // In a window too: its adverts end by themselves as the headless race's did, rather than wait
    // for a close that was never clicked.
    if (!std::getenv("DISPLAY")) return;
    leaksOfTheWindowAside();
    const Ran shown = run("--uncapped --replay " + kept.string(), false);
    if (shown.log.find("running headless") != std::string::npos) return;
    EXPECT_EQ(shown.code, 0) << shown.log;
    EXPECT_EQ(shown.races, watched.races);
}

// A recording whose input or checks were changed says so on the first checked frame that differs,
// once, and ends with its own exit code.
TEST_F(ReplayRun, AnEditedRecordingDivergesOnTheFrameItParts) {
    const Ran recorded = run("--autopilot --scene Gameplay --level 1 --seed 3 --record " + file("run.replay").string());
    ASSERT_EQ(recorded.code, 0);
    const std::string text = readFile(file("run.replay"));

    // The first steering key after frame 400 taken out: the rider's line differs from there on.
    const std::regex steer(R"((^|\n)((\d+) key down (LeftArrow|RightArrow)\n))");
    std::string noSteer;
    int steerFrame = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), steer); it != std::sregex_iterator(); ++it) {
        const int frame = std::stoi((*it)[3]);
        if (frame < 400) continue;
        steerFrame = frame;
        noSteer = text.substr(0, static_cast<size_t>(it->position(2))) +
                  text.substr(static_cast<size_t>(it->position(2) + it->length(2)));
        break;
    }
    ASSERT_GT(steerFrame, 0) << "the autopilot never steered after frame 400";
    // A check's recorded value changed by hand.
    const std::string at300 = "\n300 check rider ";
    std::string badCheck = text;
    const size_t c = badCheck.find(at300);
    ASSERT_NE(c, std::string::npos);
    badCheck.insert(c + at300.size(), "1");

    const struct {
        const char* what;
        std::string text;
        int frame;
    } cases[] = {
        {"a steering key taken out", noSteer, (steerFrame + 29) / 30 * 30},
        {"a check changed", badCheck, 300},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        writeFile(file("edited.replay"), k.text);
        const Ran replayed = run("--replay " + file("edited.replay").string());
        EXPECT_EQ(replayed.code, 7);
        const std::string said = "replay diverges at frame " + std::to_string(k.frame) + ": ";
        const size_t first = replayed.log.find(said);
        EXPECT_NE(first, std::string::npos) << replayed.log;
        EXPECT_EQ(replayed.log.find("replay diverges", first + 1), std::string::npos) << "said more than once";
        EXPECT_NE(replayed.log.find("diverged from its recording at frame " + std::to_string(k.frame)),
                  std::string::npos);
    }
}

// Damaged lines (an unknown command, a bad header value, a bad frame time) are refused with their
// line numbers and the rest plays to the recorded end; another version's recording says so first.
TEST_F(ReplayRun, DamagedLinesAreRefusedOneByOneAndAnotherVersionIsNamed) {
    const Ran recorded = run("--autopilot --scene Gameplay --level 1 --seed 4 --record " + file("run.replay").string());
    ASSERT_EQ(recorded.code, 0);
    std::string text = readFile(file("run.replay"));
    text = std::regex_replace(text, std::regex("\n0 game [^\n]*\n"), "\n0 game 0.9.0 (Old build)\n");
    // After the comment and the game line: lines 3 and 4.
    const size_t third = text.find('\n', text.find('\n') + 1) + 1;
    text.insert(third, "7 wobble 3\n0 fps many\n");
    text += "12 dt soon\n";
    writeFile(file("damaged.replay"), text);

    const Ran replayed = run("--replay " + file("damaged.replay").string());
    EXPECT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(replayed.races, recorded.races);
    const size_t version = replayed.log.find("recorded by bikerace 0.9.0 (Old build)");
    EXPECT_NE(version, std::string::npos) << replayed.log;
    // At the start, before the race's own lines.
    EXPECT_LT(version, replayed.log.find("player position is"));
    for (const char* said : {"input script line 3: unknown command \"wobble\"", "input script line 4: fps takes",
                             "dt takes"})
        EXPECT_NE(replayed.log.find(said), std::string::npos) << said << "\n" << replayed.log;

    // Nothing to play at all (a folder, an empty file) is not a replay that went well.
    writeFile(file("empty.replay"), "# nothing\n");
    for (const fs::path& nothing : {dir_, file("empty.replay")}) {
        const Ran none = run("--replay " + nothing.string());
        EXPECT_EQ(none.code, 2) << nothing;
        EXPECT_NE(none.log.find("replay: nothing to play"), std::string::npos) << none.log;
    }
}

// A recording cut short in its last check is a cut file, not a divergence; a replay stopped by a
// signal is not one that played to its end; a physics clock no run can leave is refused, and the
// replay goes on at once.
TEST_F(ReplayRun, ACutFileAStoppedReplayAndAnImpossibleClockEachSaySo) {
    const Ran recorded = run("--autopilot --scene Gameplay --level 1 --seed 3 --record " + file("run.replay").string());
    ASSERT_EQ(recorded.code, 0);
    const std::string text = readFile(file("run.replay"));
    const size_t lastCheck = text.rfind(" check rider ");
    ASSERT_NE(lastCheck, std::string::npos);
    writeFile(file("cut.replay"), text.substr(0, lastCheck + 16));
    const Ran cut = run("--replay " + file("cut.replay").string());
    EXPECT_EQ(cut.code, 9) << cut.log;
    EXPECT_EQ(cut.log.find("diverges"), std::string::npos) << cut.log;
    EXPECT_NE(cut.log.find("the recording is cut short"), std::string::npos) << cut.log;

    writeFile(file("clock.replay"), "0 game x\n0 scene Gameplay\n0 level 1\n0 physics 999999999\n1 key down UpArrow\n300 end\n");
    const auto start = std::chrono::steady_clock::now();
    const Ran clock = run("--replay " + file("clock.replay").string());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(clock.code, 0) << clock.log;
    EXPECT_NE(clock.log.find("input script line 4: physics takes seconds"), std::string::npos) << clock.log;

    // Millions of frames to play; SIGTERM a second in.
    writeFile(file("long.replay"), "0 scene Gameplay\n0 level 1\n1 key down UpArrow\n5000000 end\n");
    const fs::path log = file("stopped.log");
    const std::string stop = bin_ + " --headless --quiet --data-dir " + (dir_ / "stopped").string() + " --log " +
                             log.string() + " --replay " + file("long.replay").string() +
                             " >/dev/null & pid=$!; sleep 1; kill -TERM $pid; wait $pid";
    writeFile(file("stop.sh"), stop);
    const int status = std::system(("bash " + file("stop.sh").string()).c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 10) << readFile(log);
    EXPECT_NE(readFile(log).find("the replay was stopped at frame"), std::string::npos) << readFile(log);
}

// A race in a window, steered by hand through the X server, replays headless to the same line.
TEST_F(ReplayRun, AWindowRunRecordedByHandReplaysHeadlessToTheSameLine) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is needed to type";
    leaksOfTheWindowAside();
    const fs::path recording = file("window.replay");
    // Typed while the race is run: 30 frames a second, the riders released at frame 120.
    const std::string hands =
        "for i in $(seq 200); do w=$(xdotool search --name 'Bike Race' 2>/dev/null | head -1); [ -n \"$w\" ] && break; "
        "sleep 0.1; done; sleep 1; xdotool windowfocus --sync $w && xdotool mousemove --window $w 600 300 && "
        "sleep 0.5 && xdotool keydown Up && sleep 2 && xdotool keydown Left && sleep 0.5 && xdotool keyup Left && "
        "sleep 1 && xdotool keyup Up";
    std::thread typist([&] { std::system(hands.c_str()); });
    const Ran recorded = run("--scene Gameplay --level 1 --frames 240 --record " + recording.string(), false);
    typist.join();
    ASSERT_EQ(recorded.code, 0) << recorded.log;
    if (recorded.log.find("running headless") != std::string::npos) GTEST_SKIP() << "no window could be opened";
    const std::string text = readFile(recording);
    ASSERT_NE(text.find("0 window\n"), std::string::npos);
    ASSERT_NE(text.find(" key down UpArrow\n"), std::string::npos) << "the keys typed did not reach the game";
    ASSERT_NE(text.find("1 dt "), std::string::npos);
    ASSERT_EQ(recorded.races.size(), 1u);
    EXPECT_NE(recorded.races[0].find("\"outcome\":\"unfinished\""), std::string::npos);

    const Ran replayed = run("--replay " + recording.string());
    EXPECT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(replayed.races, recorded.races);
}

// The mode screen's WATCH BEST plays the kept race in the window; Escape brings the mode screen
// back, the race plays as it was ridden, and the saved coins stay what they were.
TEST_F(ReplayRun, WatchingTheKeptRaceFromTheModeScreenChangesNoSaves) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is needed to click";
    leaksOfTheWindowAside();
    const fs::path data = dir_ / "player";
    const fs::path log = dir_ / "watch.log";
    auto game = [&](const std::string& args) {
        return std::system((bin_ + " --quiet --data-dir " + data.string() + " " + args + " >/dev/null").c_str());
    };
    // A first race through the menus: level 1 cleared, kept, and the stored level.
    ASSERT_EQ(game("--headless --autopilot --races 1 --seed 9"), 0);
    ASSERT_TRUE(fs::exists(data / "replays" / "level-1.replay"));
    const auto coinsOf = [&] {
        const std::string prefs = readFile(data / "prefs.json");
        std::smatch m;
        return std::regex_search(prefs, m, std::regex(R"("coins":\s*(\d+))")) ? std::stoi(m[1]) : -1;
    };
    const int coins = coinsOf();
    ASSERT_GT(coins, 0);

    // GO ON in the shop, WATCH BEST on the mode screen, Escape a few seconds into the race.
    const std::string hands =
        "until grep -q 'first frame of Shop' " + log.string() + " 2>/dev/null; do sleep 0.1; done; sleep 1; "
        "for i in $(seq 100); do w=$(xdotool search --name 'Bike Race' 2>/dev/null | head -1); [ -n \"$w\" ] && break; "
        "sleep 0.1; done; xdotool windowfocus --sync $w; "
        "xdotool mousemove --window $w 970 535 click 1; sleep 1.5; xdotool mousemove --window $w 1040 226 click 1; "
        "until grep -q 'watching the best race' " + log.string() + "; do sleep 0.1; done; sleep 3; xdotool key Escape";
    writeFile(dir_ / "hands.sh", hands);
    std::thread clicker([&] { std::system(("timeout 60 bash " + (dir_ / "hands.sh").string()).c_str()); });
    const int code = game("--window --scene Shop --frames 420 --log " + log.string());
    clicker.join();
    const std::string said = readFile(log);
    if (said.find("running headless") != std::string::npos) GTEST_SKIP() << "no window could be opened";
    EXPECT_EQ(code, 0);
    EXPECT_NE(said.find("watching the best race of level 1"), std::string::npos) << said;
    EXPECT_NE(said.find("watching: back to the mode screen"), std::string::npos) << said;
    EXPECT_EQ(said.find("ghost:"), std::string::npos) << "the watched race rode with a ghost of itself: " << said;
    EXPECT_EQ(said.find("diverges"), std::string::npos) << said;
    EXPECT_EQ(coinsOf(), coins);
}

}  // namespace
