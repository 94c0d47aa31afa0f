// The game binary on a save folder that is shared, has things at the game's own names, is as full
// as a save may be, or whose game is asked to stop: every run ends, on its own or within a second
// of being asked, and the coins on disk are the coins the player has.
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <iostream>

#include "Files.h"
#include "platform/engine/Log.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"

namespace reliability {
namespace {

using namespace std::chrono_literals;

constexpr int kSeedCoins = 250;

// Debug and sanitized builds take seconds to build the race scene, and a stop waits for the frame
// under way; a normal build is well within the second a stop may take.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr auto kStopWithin = 20s;
#else
constexpr auto kStopWithin = 1s;
#endif

// A save and its backup, as a game that has run twice leaves them.
void seedSaves(const fs::path& data, int coins, const std::string& pad = "") {
    fs::create_directories(data);
    eng::Log log;
    log.setEcho(false);
    eng::PrefsStore seed(data / "prefs.json", log);
    seed.SetInt("coins", coins);
    if (!pad.empty()) seed.SetString("pad", pad);
    ASSERT_TRUE(seed.Save());
    ASSERT_TRUE(seed.Save());
}

struct OnDisk {
    int coins = 0;
    bool damaged = false;
    std::string bicycles = "1";  // owned, for the figures: coins go on bicycles too
};

OnDisk onDisk(const fs::path& data) {
    eng::Log log;
    log.setEcho(false);
    eng::PrefsStore store(data / "prefs.json", log);
    OnDisk d{store.GetInt("coins"), log.contains("damaged")};
    if (store.GetString("cycleA") == "true") d.bicycles += ",2";
    if (store.GetString("cycleB") == "true") d.bicycles += ",3";
    return d;
}

// The run's last line of output: what it left saved.
int summaryCoins(const fs::path& output) {
    std::ifstream in(output);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find("\"summary\"") != std::string::npos) last = line;
    const auto doc = nlohmann::json::parse(last, nullptr, false);
    return doc.is_object() && doc.contains("coins") ? doc["coins"].get<int>() : -1;
}

TEST(SaveFolderRun, GamesStartedAtOnceOnOneFolderLoseNothing) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path data = tmp.path() / "data";
    seedSaves(data, kSeedCoins);

    constexpr int kGames = 4;
    std::vector<pid_t> pids;
    for (int i = 0; i < kGames; ++i) {
        const std::string n = std::to_string(i);
        pids.push_back(launchGame({{"--headless", "--quiet", "--autopilot", "--races", "2", "--seed", n, "--data-dir",
                                    data.string(), "--log", (tmp.path() / (n + ".log")).string()},
                                   tmp.path() / (n + ".out")}));
    }
    int played = -1, refused = 0;
    for (int i = 0; i < kGames; ++i) {
        SCOPED_TRACE("game " + std::to_string(i));
        const RunResult r = waitForGame(pids[i], 120s);
        ASSERT_TRUE(r.exited && !r.hung) << "signal " << r.signal;
        const std::string n = std::to_string(i);
        if (r.code == 6) {
            ++refused;
            EXPECT_NE(readBytes(tmp.path() / (n + ".log")).find("is in use by another game"), std::string::npos);
            EXPECT_EQ(readBytes(tmp.path() / (n + ".out")), "") << "a refused game reports nothing";
            continue;
        }
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(played, -1) << "two games played on one folder at once";
        played = i;
    }
    ASSERT_GE(played, 0);
    EXPECT_EQ(refused, kGames - 1);
    const OnDisk after = onDisk(data);
    EXPECT_FALSE(after.damaged);
    EXPECT_EQ(after.coins, summaryCoins(tmp.path() / (std::to_string(played) + ".out")))
        << "the coins on disk are the ones the game that played has";
    std::cout << kGames << " games at once: 1 played, " << refused << " refused; coins on disk " << kSeedCoins
              << " before, " << after.coins << " after (bicycles " << after.bicycles << ")\n";

    // The folder is free again once the game that had it has ended.
    EXPECT_EQ(runGame({"--headless", "--quiet", "--frames", "20", "--data-dir", data.string()}).code, 0);
}

// A folder named by nothing (an empty --data-dir would quietly be the player's own save folder), an
// empty --assets, or a data folder that is not the game's: the command line is refused with exit 2
// before anything is written.
TEST(SaveFolderRun, AnEmptyOrForeignFolderNameIsRefused) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path home = tmp.path() / "xdg", saves = tmp.path() / "saves", foreign = tmp.path() / "foreign";
    fs::create_directories(foreign);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::vector<std::vector<std::string>> lines = {
        {"--data-dir", ""},
        {"--assets", "", "--data-dir", saves.string()},
        {"--assets", foreign.string(), "--data-dir", saves.string()},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line[0] + " '" + line[1] + "'");
        std::vector<std::string> args{"--headless", "--quiet", "--frames", "5"};
        args.insert(args.end(), line.begin(), line.end());
        const RunResult r = runGame(args);
        ASSERT_TRUE(r.exited && !r.hung);
        EXPECT_EQ(r.code, 2);
    }
    EXPECT_FALSE(fs::exists(home)) << "the player's own save folder is untouched";
    EXPECT_FALSE(fs::exists(saves));
    if (previous) ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// A pipe, a link or a folder at a name the game writes: the game neither blocks on it nor writes
// through it, and saves (the main menu saves at its start and the run on its way out, each with
// both temporary files, as there is a backup to replace). Analytics need a race: its start is an
// event.
TEST(SaveFolderRun, PipesLinksAndFoldersAtTheGamesNamesStopNothing) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    enum Kind { Pipe, Link, Folder };
    struct Case {
        const char* name;
        Kind kind;
        const char* scene = "MainMenu";
    };
    const Case cases[] = {
        {"prefs.json.tmp", Pipe},
        {"prefs.json.tmp", Link},
        {"prefs.json.tmp", Folder},
        {"prefs.json.bak.tmp", Pipe},
        {"prefs.json.bak.tmp", Link},
        {"analytics.jsonl", Pipe, "Gameplay"},
        {"analytics.jsonl", Link, "Gameplay"},
        {"analytics.jsonl", Folder, "Gameplay"},
        {eng::DataFolderLock::kFileName, Pipe},
        {eng::DataFolderLock::kFileName, Link},
    };
    const char* kinds[] = {"a pipe", "a link", "a folder"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kinds[c.kind]) + " at " + c.name);
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const fs::path data = tmp.path() / "data";
        seedSaves(data, kSeedCoins);
        const fs::path victim = tmp.path() / "victim.txt";
        writeBytes(victim, "not the game's");
        const fs::path at = data / c.name;
        if (c.kind == Pipe) {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
        if (c.kind == Link) fs::create_symlink(victim, at);
        if (c.kind == Folder) fs::create_directory(at);

        const RunResult r = runGame(
            {"--headless", "--quiet", "--scene", c.scene, "--level", "2", "--frames", "30", "--data-dir", data.string()},
            30s);
        // Each case to the end, so that a failing run shows every case that fails.
        EXPECT_FALSE(r.hung) << "the game blocked";
        EXPECT_TRUE(r.hung || r.exited) << "signal " << r.signal;
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(readBytes(victim), "not the game's");
        const auto status = fs::symlink_status(at);
        EXPECT_TRUE(c.kind == Pipe ? fs::is_fifo(status) : c.kind == Link ? fs::is_symlink(status)
                                                                          : fs::is_directory(status));
        eng::Log log;
        log.setEcho(false);
        eng::PrefsStore after(data / "prefs.json", log);
        EXPECT_FALSE(log.contains("damaged"));
        EXPECT_EQ(after.GetInt("coins"), kSeedCoins);
        EXPECT_EQ(after.GetInt("EnvNumber"), 2) << "the final save did not happen";
        std::cout << kinds[c.kind] << " at " << c.name << ": coins on disk " << kSeedCoins << " before, "
                  << after.GetInt("coins") << " after\n";
    }
}

// The signals that ask a program to end end the run with its final save, within a second,
// wherever the game is; SIGPIPE (a reader of its output gone) does not end it at all.
TEST(SaveFolderRun, StopSignalsEndTheRunWithItsFinalSave) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    struct Case {
        int signal;
        const char* scene;
        int afterMs;  // after the game has taken its folder (in a race: after the race has begun)
    };
    // At 0 ms in a menu the game is still building its first scene.
    const Case cases[] = {
        {SIGTERM, "Gameplay", 0}, {SIGHUP, "Gameplay", 200}, {SIGTERM, "MainMenu", 200}, {SIGINT, "MainMenu", 0},
        {SIGHUP, "MainMenu", 0},  {SIGINT, "Boot", 200},     {SIGPIPE, "MainMenu", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " in " + c.scene + " after " + std::to_string(c.afterMs) + " ms");
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const fs::path data = tmp.path() / "data";
        seedSaves(data, kSeedCoins);
        const fs::path logFile = tmp.path() / "game.log";
        // Set before the first scene; in a race only the run's final save writes them.
        const pid_t pid = launchGame({{"--headless", "--quiet", "--scene", c.scene, "--level", "4", "--bike", "2",
                                       "--frames", "100000000", "--data-dir", data.string(), "--log", logFile.string()}});
        ASSERT_GT(pid, 0);
        // The race's start is an analytics event; building the race scene takes a while on a busy machine.
        const fs::path started =
            data / (c.scene == std::string("Gameplay") ? "analytics.jsonl" : eng::DataFolderLock::kFileName);
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!fs::exists(started) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
        ::kill(pid, c.signal);
        int stop = c.signal;
        if (c.signal == SIGPIPE) {
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "SIGPIPE ended the game";
            stop = SIGTERM;
            ::kill(pid, stop);
        }
        const RunResult r = waitForGame(pid, kStopWithin);
        EXPECT_FALSE(r.hung) << "still running " << kStopWithin.count() << " s after the signal";
        EXPECT_TRUE(r.hung || r.exited) << "ended by signal " << r.signal << ", without its final save";
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(readBytes(logFile).find(std::string("stopping on SIG") + sigabbrev_np(stop)), std::string::npos);

        eng::Log log;
        log.setEcho(false);
        eng::PrefsStore after(data / "prefs.json", log);
        EXPECT_FALSE(log.contains("damaged"));
        EXPECT_EQ(after.GetInt("coins"), kSeedCoins);
        EXPECT_EQ(after.GetInt("EnvNumber"), 4);
        EXPECT_EQ(after.GetInt("CycleCount"), 2);
        std::cout << "SIG" << sigabbrev_np(c.signal) << " in " << c.scene << ": coins on disk " << kSeedCoins
                  << " before, " << after.GetInt("coins") << " after\n";
    }
}

// A file as big as the store loads, written compactly (as no game writes it): every save of the
// run still succeeds, and nothing of it is lost.
TEST(SaveFolderRun, AFileAtTheSizeCapLoadsAndSaves) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    const std::string head = R"({"FPS":0,"MusicOn":"True","SoundOn":"True","coins":300,"pad":")";
    const std::string pad(eng::PrefsStore::kMaxFileBytes - head.size() - 2, 'p');
    writeBytes(data / "prefs.json", head + pad + "\"}");

    const RunResult r = runGame({"--headless", "--quiet", "--frames", "100", "--data-dir", data.string()});
    ASSERT_TRUE(r.exited && !r.hung);
    EXPECT_EQ(r.code, 0) << "a save failed";
    eng::Log log;
    log.setEcho(false);
    eng::PrefsStore after(data / "prefs.json", log);
    EXPECT_FALSE(log.contains("damaged"));
    EXPECT_EQ(after.GetInt("coins"), 300);
    EXPECT_EQ(after.GetString("pad"), pad);
}

// Frames near the largest int: refused as lines of the script, not an endless run.
TEST(SaveFolderRun, ScriptFramesBeyondTheLastFrameAreRefused) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    for (const char* line : {"2147483647 key down Up", "2147483400 press PlayButton", "100000001 accel 0.1"}) {
        SCOPED_TRACE(line);
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const fs::path script = tmp.path() / "script.txt";
        const fs::path logFile = tmp.path() / "game.log";
        writeBytes(script, std::string("5 key down Up\n") + line + "\n");
        const RunResult r = runGame({"--headless", "--quiet", "--input", script.string(), "--data-dir",
                                     (tmp.path() / "data").string(), "--log", logFile.string()},
                                    20s);
        ASSERT_FALSE(r.hung) << "the frame budget overflowed into an endless run";
        EXPECT_TRUE(r.exited && r.code == 0);
        EXPECT_NE(readBytes(logFile).find("input script line 2: expected a frame number from 1 to 100000000"),
                  std::string::npos);
    }
}

// What a headless run cannot do, or decides by itself, it says: once.
TEST(SaveFolderRun, AHeadlessRunSaysWhatItCannotShowAndWhereSavesGo) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path folder = fs::canonical(tmp.path());
    const fs::path logFile = folder / "game.log";
    const RunResult r = waitForGame(
        launchGame({{"--headless", "--quiet", "--frames", "10", "--screenshot-at", "2:" + (folder / "a.png").string(),
                     "--screenshot-at", "5:" + (folder / "b.png").string(), "--log", logFile.string()},
                    {},
                    folder,
                    {"HOME", "XDG_DATA_HOME"}}),
        60s);
    ASSERT_TRUE(r.exited && !r.hung);
    EXPECT_EQ(r.code, 0);
    const std::string said = readBytes(logFile);
    size_t shots = 0;
    for (size_t at = said.find("--screenshot-at"); at != std::string::npos; at = said.find("--screenshot-at", at + 1))
        ++shots;
    EXPECT_EQ(shots, 1u) << said;
    EXPECT_FALSE(fs::exists(folder / "a.png"));
    EXPECT_NE(said.find("saves go to \"" + (folder / ".bikerace").string() + "\""), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(folder / ".bikerace" / "prefs.json"));
}

}  // namespace
}  // namespace reliability
