// The best race of each level: replaced only by a faster clear, written whole, and never through
// a link or over a folder at its name.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A race's recording as the game keeps it: its header names the seconds of its clear.
std::string clear(double seconds, const std::string& input) {
    game::ReplayHeader h;
    h.game = "test";
    h.scene = "Gameplay";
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
