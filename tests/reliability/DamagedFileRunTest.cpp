// The game binary started on a damaged preference file: it says so, keeps the damaged file for the
// player under a new name, starts from what of it can still be read, or from the backup, or from
// defaults, plays its frames and exits cleanly. What the loader does with each kind of damage is covered by the store's own tests; this
// is the same from the outside, plus things that are not files at all.
#include <sys/stat.h>

#include <functional>

#include "Files.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace reliability {
namespace {

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> make;
    // Checks that what was set aside is what was there.
    std::function<bool(const fs::path& kept)> kept;
    bool withBackup = false;
    int keptCoins = -1;  // what a file with entries of the wrong type keeps (it also owns bicycle 2)
};

bool holds(const fs::path& p, const std::string& bytes) { return fs::is_regular_file(p) && readBytes(p) == bytes; }

const std::string kTruncated = R"({"coins": 120, "SoundOn": "Tr)";
const std::string kBinary("\x00\xff\xfe{\x01\"\x7f\x80", 8);
const std::string kWrongTypes = R"({"coins": 1.5, "SoundOn": true, "cycleA": ["true"]})";
const std::string kCoinsAsText = R"({"coins": "400", "cycleA": "true", "FPS": 0.0})";
constexpr uintmax_t kHuge = uintmax_t{64} << 20;

const Damage kDamages[] = {
    {"truncated", [](const fs::path& f) { writeBytes(f, kTruncated); },
     [](const fs::path& k) { return holds(k, kTruncated); }},
    {"binary", [](const fs::path& f) { writeBytes(f, kBinary); }, [](const fs::path& k) { return holds(k, kBinary); }},
    {"wrong types", [](const fs::path& f) { writeBytes(f, kWrongTypes); },
     [](const fs::path& k) { return holds(k, kWrongTypes); }},
    {"huge", [](const fs::path& f) {
         writeBytes(f, "{");
         fs::resize_file(f, kHuge);  // sparse: huge to the game, nothing on the disk
     },
     [](const fs::path& k) { return fs::is_regular_file(k) && fs::file_size(k) == kHuge; }},
    {"a folder", [](const fs::path& f) {
         fs::create_directory(f);
         writeBytes(f / "inside.txt", "mine");
     },
     [](const fs::path& k) { return holds(k / "inside.txt", "mine"); }},
    // Opening a pipe for reading would wait for a writer forever.
    {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
     [](const fs::path& k) { return fs::is_fifo(k); }},
    {"truncated, with a good backup", [](const fs::path& f) { writeBytes(f, kTruncated); },
     [](const fs::path& k) { return holds(k, kTruncated); }, true},
    // Hand-edited: the coins as text, a whole number with a point. Both are read as numbers.
    {"coins as text", [](const fs::path& f) { writeBytes(f, kCoinsAsText); },
     [](const fs::path& k) { return holds(k, kCoinsAsText); }, true, 400},
};

TEST(DamagedFileRun, TheGameKeepsTheDamagedFileAndStartsAfresh) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const fs::path data = tmp.path() / "data";
        const fs::path file = data / "prefs.json";
        fs::create_directories(data);
        if (d.withBackup) writeBytes(data / "prefs.json.bak", R"({"coins": 300, "cycleA": "true"})");
        d.make(file);

        const fs::path logFile = tmp.path() / "game.log";
        const RunResult r = runGame({"--headless", "--quiet", "--frames", "200", "--data-dir", data.string(),
                                     "--log", logFile.string()});
        ASSERT_TRUE(r.started);
        ASSERT_FALSE(r.hung);
        ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
        EXPECT_EQ(r.code, 0);

        const std::string said = readBytes(logFile);
        EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("prefs.json.damaged-1"), std::string::npos) << said;
        EXPECT_TRUE(d.kept(data / "prefs.json.damaged-1"));

        // The run went on into the menu, which saved its switches into a sound new file.
        eng::Log log;
        log.setEcho(false);
        eng::PrefsStore after(file, log);
        EXPECT_FALSE(log.contains("damaged")) << log.lines().front();
        EXPECT_EQ(after.GetString("SoundOn"), "True");
        EXPECT_EQ(after.GetInt("coins"), d.keptCoins >= 0 ? d.keptCoins : d.withBackup ? 300 : 0);
        EXPECT_EQ(after.GetString("cycleA"), d.withBackup ? "true" : "");
    }
}

}  // namespace
}  // namespace reliability
