// The best race of each level: replaced only by a faster clear, written whole, and never through
// a link or over a folder at its name.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "game/replay/Replay.h"
#include "game/replay/ReplayStore.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A race's recording as the game keeps it: its header holds where the race began and names the
// seconds of its clear.
std::string clear(double seconds, const std::string& input) {
    game::ReplayHeader h;
    h.game = "test";
    h.scene = "Gameplay";
    h.random = std::make_pair(uint64_t{1}, uint64_t{2});
    h.physics = 0.01;
    h.best = seconds;
    return h.lines() + input + "100 end\n";
}

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bikerace-best-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log_.setEcho(false);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    eng::Log log_;
};

TEST_F(ReplayStoreTest, OnlyAFasterClearReplacesTheKeptRace) {
    game::ReplayStore store(dir_ / "replays", log_);
    EXPECT_FALSE(store.keptSeconds(1));
    ASSERT_TRUE(store.offer(1, 50.25, clear(50.25, "1 key down UpArrow\n")));
    const std::string first = readFile(store.fileOf(1));
    EXPECT_EQ(store.keptSeconds(1), 50.25);

    EXPECT_FALSE(store.offer(1, 50.5, clear(50.5, "2 key down UpArrow\n")));
    EXPECT_FALSE(store.offer(1, 50.25, clear(50.25, "3 key down UpArrow\n")));
    EXPECT_EQ(readFile(store.fileOf(1)), first);

    ASSERT_TRUE(store.offer(1, 49.9, clear(49.9, "4 key down UpArrow\n")));
    EXPECT_EQ(store.keptSeconds(1), 49.9);
    EXPECT_NE(readFile(store.fileOf(1)).find("4 key down UpArrow"), std::string::npos);
    // Levels are kept apart, and nothing but the recordings is left in the folder.
    ASSERT_TRUE(store.offer(2, 70.0, clear(70.0, "")));
    EXPECT_EQ(store.keptSeconds(1), 49.9);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "replays")) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
}

// A kept file that cannot replay on its own keeps no best: any clear replaces it.
TEST_F(ReplayStoreTest, AKeptRaceWithoutItsRaceStartHoldsNoBest) {
    game::ReplayStore store(dir_ / "replays", log_);
    fs::create_directories(dir_ / "replays");
    const std::string sound = clear(10.0, "1 key down UpArrow\n");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no scene", std::regex_replace(sound, std::regex("0 scene Gameplay\n"), "")},
        {"another scene", std::regex_replace(sound, std::regex("0 scene Gameplay\n"), "0 scene Shop\n")},
        {"no random source", std::regex_replace(sound, std::regex("0 random [^\n]*\n"), "")},
        {"no physics clock", std::regex_replace(sound, std::regex("0 physics [^\n]*\n"), "")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::ofstream(store.fileOf(1), std::ios::trunc) << k.text;
        EXPECT_FALSE(store.keptSeconds(1));
        EXPECT_TRUE(store.offer(1, 60.0, clear(60.0, "")));
        EXPECT_EQ(store.keptSeconds(1), 60.0);
    }
}

// Temporaries of a write cut short are removed when the store opens, once plainly over (old, or
// their game gone); anything else at a like name is left.
TEST_F(ReplayStoreTest, TemporariesLeftByACrashAreRemoved) {
    const fs::path folder = dir_ / "replays";
    fs::create_directories(folder);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // a game that is gone
    const std::string gone = std::to_string(child), mine = std::to_string(::getpid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    const auto minutes = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const struct {
        std::string name;
        fs::file_time_type when;
        bool removed;
    } cases[] = {
        {"level-3.replay.tmp-" + gone + "-1", minutes, true},
        {"level-10.replay.tmp-1-7", old, true},
        {"level-3.replay.tmp-" + gone + "-2", fs::file_time_type::clock::now(), false},  // may still be written
        {"level-3.replay.tmp-" + mine + "-1", old, false},                                // this game's own
        {"level-3.replay.tmp-x-1", old, false},
        {"level-11.replay.tmp-1-1", old, false},
        {"notes.txt.tmp-1-1", old, false},
    };
    for (const auto& k : cases) {
        std::ofstream(folder / k.name) << "half a race";
        fs::last_write_time(folder / k.name, k.when);
    }
    game::ReplayStore store(folder, log_);
    for (const auto& k : cases) EXPECT_EQ(fs::exists(folder / k.name), !k.removed) << k.name;
    EXPECT_TRUE(log_.contains("replays: removed 2 temporary files"));
}

TEST_F(ReplayStoreTest, ALinkOrAFolderAtARecordingsNameIsLeftAsItIs) {
    game::ReplayStore store(dir_ / "replays", log_);
    fs::create_directories(dir_ / "replays");
    const fs::path elsewhere = dir_ / "elsewhere.txt";
    std::ofstream(elsewhere) << "the player's own file";
    fs::create_symlink(elsewhere, store.fileOf(1));
    fs::create_directory(store.fileOf(2));

    EXPECT_FALSE(store.offer(1, 40.0, clear(40.0, "")));
    EXPECT_FALSE(store.offer(2, 40.0, clear(40.0, "")));
    EXPECT_TRUE(fs::is_symlink(store.fileOf(1)));
    EXPECT_EQ(readFile(elsewhere), "the player's own file");
    EXPECT_TRUE(fs::is_directory(store.fileOf(2)));
    EXPECT_TRUE(log_.contains("is not a plain file"));

    // A link in the folder's place is not followed either.
    fs::remove_all(dir_ / "replays");
    fs::create_directory(dir_ / "real");
    fs::create_directory_symlink(dir_ / "real", dir_ / "replays");
    EXPECT_FALSE(store.offer(3, 40.0, clear(40.0, "")));
    EXPECT_TRUE(fs::is_empty(dir_ / "real"));
}

}  // namespace
