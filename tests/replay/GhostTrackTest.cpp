// The ghost's track read from a kept race: a sound race of the level gives one, anything else none
// and a log line that says why; between its poses it rides smoothly; its end-screen comparison.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/race/GhostRider.h"
#include "game/replay/GhostTrack.h"
#include "game/replay/Replay.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using game::GhostTrack;

// A kept clear of level 2 on bicycle 3: 40 s down the road at 10 m/s, a pose a second.
std::string keptHeader(int level = 2, int bike = 3) {
    game::ReplayHeader h;
    h.game = "test";
    h.scene = "Gameplay";
    h.random = std::make_pair(uint64_t{1}, uint64_t{2});
    h.physics = 0.01;
    h.best = 40.5;
    h.prefs["EnvNumber"] = int32_t{level};
    h.prefs["CycleCount"] = int32_t{bike};
    return h.lines();
}
std::string poses() {
    std::string out;
    for (int s = 0; s <= 40; ++s)
        out += std::to_string(1 + s * 30) + " pose " + std::to_string(s) + " -12 0 " + std::to_string(10 * s) + "\n";
    return out;
}
const std::string kKept = keptHeader() + "1 key down UpArrow\n" + poses() + "1215 end\n";

class GhostTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setEcho(false);
        std::string pattern = (fs::temp_directory_path() / "bikerace-ghost-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    eng::Log log_;
};

TEST_F(GhostTrackTest, ASoundKeptRaceRidesSmoothlyBetweenItsPoses) {
    const auto track = GhostTrack::parse(kKept, 2, "level-2.replay", log_);
    ASSERT_TRUE(track.has_value());
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_DOUBLE_EQ(track->seconds(), 40.5);
    EXPECT_EQ(track->bicycle(), 3);
    EXPECT_EQ(track->poses().size(), 41u);
    // Before its first pose and after its last it stands there; between two it is on the line between.
    EXPECT_FLOAT_EQ(track->at(-1.0).z, 0.0f);
    EXPECT_FLOAT_EQ(track->at(12.25).z, 122.5f);
    EXPECT_FLOAT_EQ(track->at(12.25).x, -12.0f);
    EXPECT_FLOAT_EQ(track->at(99.0).z, 400.0f);
    // How long it took to get so far down the road; never as far: no answer.
    ASSERT_TRUE(track->clockAt(255.0f).has_value());
    EXPECT_NEAR(*track->clockAt(255.0f), 25.5, 1e-9);
    EXPECT_FALSE(track->clockAt(401.0f).has_value());
}

// Anything but a whole race of this very level is no ghost, and the log says why once: a race is
// never refused or stopped for it.
TEST_F(GhostTrackTest, ADamagedCutOrForeignKeptRaceGivesNoGhostAndSaysWhy) {
    const std::string noEnd = kKept.substr(0, kKept.rfind("1215 end"));
    const struct {
        const char* what;
        std::string text;
        int level;
        const char* why;
    } cases[] = {
        {"a damaged line", keptHeader() + "5 pose 1 -12 zero 10\n" + poses() + "1215 end\n", 2, "it is damaged (1 lines"},
        {"garbage", std::string("\x01\x02garbage\n\xff\xfe\n"), 2, "it is damaged"},
        {"cut short", noEnd, 2, "it is cut short"},
        {"cut in a pose", noEnd + "1216 pose 40.5 -12 0 40", 2, "it is cut short"},
        {"no race start", "0 game test\n0 best 40\n" + poses() + "1215 end\n", 2, "it is not the recording of a race"},
        {"no clear", keptHeader().substr(0, keptHeader().find("0 best")) + poses() + "1215 end\n", 2, "it holds no clear"},
        {"another level", kKept, 3, "it is a race of level 2, not of level 3"},
        {"no level", keptHeader(0) + poses() + "1215 end\n", 2, "it is a race of level 0, not of level 2"},
        {"a bicycle the game has not", keptHeader(2, 7) + poses() + "1215 end\n", 2, "it rides no bicycle of this game"},
        {"an older game's, without poses", keptHeader() + "1 key down UpArrow\n1215 end\n", 2, "it has no pose track"},
        {"a clock that runs back", keptHeader() + poses() + "1300 pose 3 -12 0 30\n1300 end\n", 2, "its race clock runs back"},
        {"a place off the road", keptHeader() + poses() + "1300 pose 41 -12 0 1e9\n1300 end\n", 2, "is off the road"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Log log;
        log.setEcho(false);
        EXPECT_FALSE(GhostTrack::parse(k.text, k.level, "level-2.replay", log).has_value());
        ASSERT_EQ(log.lines().size(), 1u) << "said once, not line by line";
        EXPECT_TRUE(log.contains("ghost: no ghost from \"level-2.replay\": ")) << log.lines()[0];
        EXPECT_TRUE(log.contains(k.why)) << log.lines()[0];
    }
}

// What is in the kept race's place on the disk is read only when it is a plain file of a
// recording's size in a plain folder; a link or a folder is left as it is, and a level never
// cleared says nothing.
TEST_F(GhostTrackTest, OnlyAPlainFileOfARecordingsSizeIsRead) {
    const fs::path kept = dir_ / "level-2.replay";
    std::ofstream(dir_ / "elsewhere.replay", std::ios::binary) << kKept;
    {
        eng::Log log;
        log.setEcho(false);
        EXPECT_FALSE(GhostTrack::read(kept, 2, log).has_value());
        EXPECT_TRUE(log.lines().empty()) << "a level not cleared yet has no ghost to speak of";
    }
    const struct {
        const char* what;
        void (*make)(const fs::path& at, const fs::path& dir);
        const char* why;
    } cases[] = {
        {"a link", [](const fs::path& at, const fs::path& dir) { fs::create_symlink(dir / "elsewhere.replay", at); },
         "it is a link, left as it is"},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "it is not a plain file"},
        {"oversized", [](const fs::path& at, const fs::path&) {
             std::ofstream(at, std::ios::binary) << kKept;
             fs::resize_file(at, eng::InputScript::kMaxScriptBytes + 1);
         },
         "it is larger than a recording can be (16 MiB)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::error_code ec;
        fs::remove_all(kept, ec);
        k.make(kept, dir_);
        eng::Log log;
        log.setEcho(false);
        EXPECT_FALSE(GhostTrack::read(kept, 2, log).has_value());
        EXPECT_TRUE(log.contains(k.why)) << (log.lines().empty() ? "(nothing said)" : log.lines()[0]);
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << "what was there is left as it is";
    }
    fs::remove_all(kept);
    std::ofstream(kept, std::ios::binary) << kKept;
    EXPECT_TRUE(GhostTrack::read(kept, 2, log_).has_value());
    // Nor through a link in the folder's place.
    fs::create_directory_symlink(dir_, dir_ / "linked");
    eng::Log log;
    log.setEcho(false);
    EXPECT_FALSE(GhostTrack::read(dir_ / "linked" / "level-2.replay", 2, log).has_value());
    EXPECT_TRUE(log.contains("its folder is not a plain folder")) << (log.lines().empty() ? "(nothing said)" : log.lines()[0]);
}

TEST(GhostComparison, SaysHowMuchFasterOrSlowerToTheTenth) {
    const struct {
        double seconds, best;
        const char* said;
    } cases[] = {
        {46.7, 48.5, "1.8 s faster than your best"},
        {49.1, 48.5, "0.6 s slower than your best"},
        {48.53, 48.5, "as fast as your best"},
        {30.0, 95.25, "65.3 s faster than your best"},
    };
    for (const auto& k : cases) EXPECT_EQ(game::GhostRider::comparison(k.seconds, k.best), k.said);
}

}  // namespace
