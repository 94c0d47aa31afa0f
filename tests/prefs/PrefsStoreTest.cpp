#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/engine/Log.h"
#include "prefs/SaveFolderFixture.h"

namespace fs = std::filesystem;

namespace {

using PrefsStoreTest = SaveFolderFixture;

TEST_F(PrefsStoreTest, KeysAreExactAndTypedWithDefaults) {
    eng::PrefsStore s(log);
    s.SetString("SoundOn", "True");
    s.SetString("cycleA", "True");
    s.SetInt("EnvNumber", 3);
    s.SetString("EnvNumber10", "0");
    s.SetString("empty", "");

    // For a key that is absent or holds the other type, asInt and asString are the getters'
    // built-in defaults, 0 and "", so only HasKey tells a stored "" from a missing key.
    struct Case {
        const char* key;
        bool has;
        int32_t asInt;
        const char* asString;
    };
    const Case cases[] = {
        {"SoundOn", true, 0, "True"},
        {"soundon", false, 0, ""},     // keys are case-sensitive
        {"cycleA", true, 0, "True"},   // "True" is kept as written, not folded to "true"
        {"EnvNumber", true, 3, ""},    // an integer reads as "" through GetString
        {"EnvNumber1", false, 0, ""},  // no prefix matching
        {"EnvNumber10", true, 0, "0"}, // a string reads as the default through GetInt
        {"empty", true, 0, ""},        // an empty string still counts as present
        {"coins", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.HasKey(c.key), c.has);
        EXPECT_EQ(s.GetInt(c.key), c.asInt);
        EXPECT_EQ(s.GetString(c.key), c.asString);
    }
    EXPECT_NE(s.GetString("cycleA"), "true");
    // The caller's default answers for a missing key and for one of the other type alike:
    // "SoundOn" holds "True", so GetInt gives 7.
    EXPECT_EQ(s.GetInt("coins", 7), 7);
    EXPECT_EQ(s.GetInt("SoundOn", 7), 7);

    // Rewriting a key with the other type replaces it.
    s.SetInt("SoundOn", 1);
    EXPECT_EQ(s.GetString("SoundOn"), "");
    EXPECT_EQ(s.GetInt("SoundOn"), 1);

    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.Save());  // in memory: succeeds, writes nothing
    EXPECT_FALSE(s.dirty());
    s.DeleteAll();
    // Clearing counts as an unsaved change, just like a Set call.
    EXPECT_TRUE(s.dirty());
    for (const Case& c : cases) EXPECT_FALSE(s.HasKey(c.key)) << c.key;
    EXPECT_EQ(s.GetString("SoundOn"), "");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsStoreTest, ValuesSurviveIntoANewStore) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";  // folders do not exist yet
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    {
        // Each store lives in its own block, so the next one can get the values only from disk. A
        // missing file is a normal start: nothing is dirty.
        eng::PrefsStore s(nested, log);
        EXPECT_FALSE(s.dirty());
        s.SetInt("lo", lo);
        s.SetInt("hi", hi);
        s.SetInt("coins", 250);
        s.SetString("MusicOn", "False");
        // Quotation marks, a newline, a backslash and a two-byte UTF-8 character must come back as
        // the same bytes after JSON escaping.
        s.SetString("quote", "say \"hi\"\n\\ \xC3\xA9");
        s.SetString("empty", "");
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.dirty());
    }
    {
        eng::PrefsStore s(nested, log);
        EXPECT_EQ(s.GetInt("lo"), lo);
        EXPECT_EQ(s.GetInt("hi"), hi);
        EXPECT_EQ(s.GetInt("coins"), 250);
        EXPECT_EQ(s.GetString("MusicOn"), "False");
        EXPECT_EQ(s.GetString("quote"), "say \"hi\"\n\\ \xC3\xA9");
        EXPECT_TRUE(s.HasKey("empty"));
        EXPECT_FALSE(s.dirty());
        s.DeleteAll();
        // The cleared state has to be saved as a sound file. If the next load took it for damaged,
        // "coins" could return from the backup.
        ASSERT_TRUE(s.Save());
    }
    eng::PrefsStore s(nested, log);
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_FALSE(log.contains("damaged"));
}

TEST_F(PrefsStoreTest, DamagedFileIsSetAsideAndDefaultsAreUsed) {
    struct Case {
        const char* name;
        // A std::string, because the binary row starts with a zero byte that would end a C string.
        std::string bytes;
        uintmax_t sparseSize = 0;  // a huge file made without writing it
    };
    // The two range rows sit one step outside int32_t: 2147483648 is its maximum plus one,
    // -2147483649 its minimum minus one.
    const Case cases[] = {
        {"truncated", R"({"coins": 120, "SoundOn": "Tr)"},
        {"binary", std::string("\x00\xff\xfe{\x01\"", 7)},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"float", R"({"coins": 1.5})"},
        {"bool", R"({"SoundOn": true})"},
        {"nested", R"({"coins": {"gold": 1}})"},
        {"too big", R"({"coins": 2147483648})"},
        {"too small", R"({"coins": -2147483649})"},
        {"huge", "", uintmax_t{64} << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh folder, the previous row's files would remain: its set-aside copy would
        // push this one to damaged-2.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        writeBytes(file, c.bytes);
        if (c.sparseSize) fs::resize_file(file, c.sparseSize);

        eng::PrefsStore s(file, log);
        EXPECT_FALSE(s.HasKey("coins"));
        EXPECT_FALSE(s.HasKey("SoundOn"));
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_TRUE(log.contains("prefs.json.damaged-1"));
        EXPECT_TRUE(log.contains("starting from defaults"));

        // The player's data is kept, byte for byte, and saving does not touch it.
        const fs::path kept = dir / "prefs.json.damaged-1";
        ASSERT_TRUE(fs::exists(kept));
        s.SetInt("coins", 5);
        ASSERT_TRUE(s.Save());
        // The huge row's bytes field is empty while its file was stretched to 64 MiB, so only the
        // size can be compared.
        if (c.sparseSize)
            EXPECT_EQ(fs::file_size(kept), c.sparseSize);
        else
            EXPECT_EQ(readBytes(kept), c.bytes);
        EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 5);
    }
}

TEST_F(PrefsStoreTest, SettingAsideNeverOverwritesAnEarlierCopy) {
    writeBytes(dir / "prefs.json.damaged-1", "first");
    writeBytes(file, "second");
    // Construction alone moves the bad file to the first free number: 1 is taken, so it becomes 2
    // and the main name is left empty.
    eng::PrefsStore s(file, log);
    EXPECT_EQ(readBytes(dir / "prefs.json.damaged-1"), "first");
    EXPECT_EQ(readBytes(dir / "prefs.json.damaged-2"), "second");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PrefsStoreTest, BackupHoldsThePreviousSaveAndReplacesADamagedFile) {
    {
        eng::PrefsStore s(file, log);
        s.SetInt("coins", 100);
        ASSERT_TRUE(s.Save());
        s.SetInt("coins", 200);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 200);

    // The disk damages the main file: the previous save comes back, the damage is kept aside.
    fs::resize_file(file, 5);
    // Read before the next store is constructed, since loading moves this file away.
    const std::string damaged = readBytes(file);
    {
        eng::PrefsStore s(file, log);
        // The main file held 200 and the backup the save before it, so exactly one save is lost.
        EXPECT_EQ(s.GetInt("coins"), 100);
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_TRUE(log.contains("restored the saved preferences from the backup"));
        EXPECT_EQ(readBytes(dir / "prefs.json.damaged-1"), damaged);
    }
    // The main file is still missing (nothing saved since): the backup serves again.
    log.clear();
    EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 100);
    EXPECT_TRUE(log.contains("backup"));

    // A damaged backup is set aside as well, never overwritten.
    writeBytes(dir / "prefs.json.bak", "{\"coins\":");
    log.clear();
    eng::PrefsStore s(file, log);
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_TRUE(log.contains("starting from defaults"));
    // Numbering follows the backup's own name, so it starts at 1 although prefs.json.damaged-1
    // already exists.
    EXPECT_EQ(readBytes(dir / "prefs.json.bak.damaged-1"), "{\"coins\":");
}

TEST_F(PrefsStoreTest, FailedSaveReportsAndKeepsTheLastGoodFile) {
    eng::PrefsStore s(file, log);
    s.SetInt("coins", 10);
    ASSERT_TRUE(s.Save());
    const std::string good = readBytes(file);

    s.SetInt("coins", 20);
    s.failWritesForTest(true);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.contains("could not save"));
    // The change stays pending after a failure, so a later Save can still write it.
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(readBytes(file), good);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file);

    // A save too big to load again is refused as well.
    s.failWritesForTest(false);
    // The value alone fills the cap, so the key, quotes and other entries push the file over it.
    s.SetString("pad", std::string(eng::PrefsStore::kMaxFileBytes, 'x'));
    log.clear();
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.contains("could not save"));
    EXPECT_EQ(readBytes(file), good);

    s.SetString("pad", "");
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.dirty());
    // The 20 set before both failed saves reaches disk once the pad shrinks.
    EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 20);
}

// What the store tells the player about each way a start can find the saves: nothing when all is
// well, else what became of the progress and where the damaged files are kept.
TEST_F(PrefsStoreTest, TheLoadReportSaysWhatBecameOfTheProgress) {
    using Outcome = eng::PrefsStore::LoadReport::Outcome;
    const std::string sound = R"({"coins": 100})";
    const std::string broken = R"({"coins": 1)";
    struct Case {
        const char* name;
        std::optional<std::string> main, backup;
        Outcome outcome;
        std::vector<std::string> setAside;
        int32_t coins;
        std::vector<std::string> told;  // pieces of the player's text; none: nothing is told
    };
    const Case cases[] = {
        {"first start", {}, {}, Outcome::Nothing, {}, 0, {}},
        {"sound", sound, sound, Outcome::AsSaved, {}, 100, {}},
        {"an entry of the wrong type", R"({"coins": 100, "SoundOn": true})", {}, Outcome::Mended,
         {"prefs.json.damaged-1"}, 100, {"Part of your saved progress was damaged", "prefs.json.damaged-1"}},
        {"damaged, with a backup", broken, sound, Outcome::FromBackup, {"prefs.json.damaged-1"}, 100,
         {"was damaged", "last good copy", "save is kept as prefs.json.damaged-1."}},
        {"missing, with a backup", {}, sound, Outcome::FromBackup, {}, 100, {"was missing", "last good copy"}},
        {"damaged, no backup", broken, {}, Outcome::Fresh, {"prefs.json.damaged-1"}, 0,
         {"could not be read", "starts fresh", "kept as prefs.json.damaged-1."}},
        {"damaged, and the backup too", broken, "[]", Outcome::Fresh,
         {"prefs.json.damaged-1", "prefs.json.bak.damaged-1"}, 0,
         {"starts fresh", "saves are kept as prefs.json.damaged-1, prefs.json.bak.damaged-1."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.main) writeBytes(file, *c.main);
        if (c.backup) writeBytes(dir / "prefs.json.bak", *c.backup);

        const eng::PrefsStore s(file, log);
        const eng::PrefsStore::LoadReport& r = s.loadReport();
        EXPECT_EQ(r.outcome, c.outcome);
        std::vector<std::string> names;
        for (const fs::path& p : r.setAside) {
            EXPECT_TRUE(fs::exists(p)) << p;
            names.push_back(p.filename().string());
        }
        EXPECT_EQ(names, c.setAside);
        EXPECT_FALSE(r.savingOff);
        EXPECT_EQ(s.GetInt("coins"), c.coins);
        const std::string text = r.forPlayer();
        EXPECT_EQ(text.empty(), c.told.empty()) << text;
        for (const std::string& piece : c.told) EXPECT_NE(text.find(piece), std::string::npos) << text;
        // The next start finds a sound save: nothing more to tell.
        if (c.outcome != Outcome::Nothing && c.outcome != Outcome::AsSaved) {
            eng::PrefsStore again(file, log);
            again.SetInt("coins", 5);
            ASSERT_TRUE(again.Save());
            EXPECT_EQ(eng::PrefsStore(file, log).loadReport().forPlayer(), "");
        }
    }

    // A damaged file that stays in the way turns saving off, and the player hears of it.
    eng::PrefsStore::LoadReport stuck;
    stuck.outcome = Outcome::Fresh;
    stuck.savingOff = true;
    EXPECT_NE(stuck.forPlayer().find("nothing is saved"), std::string::npos) << stuck.forPlayer();
    EXPECT_EQ(eng::PrefsStore(log).loadReport().forPlayer(), "");
}

// A game killed at any moment of a save must come back with the old or the new content.
TEST_F(PrefsStoreTest, KilledWhileSavingLeavesOldOrNewContent) {
    {
        // Gives every round a complete file to find, even if the first child dies before finishing
        // a save.
        eng::PrefsStore seed(file, log);
        seed.SetInt("counter", 0);
        seed.SetString("check", "saved-0");
        ASSERT_TRUE(seed.Save());
    }
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(1000, 40000);
    int32_t last = 0;
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must never return into the test: it loops until killed or leaves through
        // _exit, which skips the destructors that would remove the shared folder.
        if (pid == 0) {
            eng::Log childLog;
            childLog.setEcho(false);
            eng::PrefsStore s(file, childLog);
            // Counting resumes from disk, so the counter can only rise from one kill to the next.
            int32_t n = s.GetInt("counter");
            // A few pages per save, so that kills land inside writes too.
            const std::string pad(20000, 'p');
            for (;;) {
                ++n;
                s.SetInt("counter", n);
                // Carries the same n as the counter, so a file mixing two saves would show a
                // mismatch.
                s.SetString("check", "saved-" + std::to_string(n));
                s.SetString("pad", pad + std::to_string(n));
                if (!s.Save()) ::_exit(2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read, or it could still be writing.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child's save failed";

        log.clear();
        eng::PrefsStore s(file, log);
        ASSERT_TRUE(s.HasKey("counter"));
        const int32_t now = s.GetInt("counter");
        // Equal is allowed: the kill may land before this round's first save completes.
        EXPECT_GE(now, last);
        EXPECT_EQ(s.GetString("check"), "saved-" + std::to_string(now));
        EXPECT_FALSE(log.contains("damaged"));
        // Falling back to the backup would also give consistent content, but the main file itself
        // must be whole after every kill.
        EXPECT_FALSE(log.contains("backup"));
        last = now;
    }
    // Otherwise the seeded 0 could pass every round without a single save being tested.
    EXPECT_GT(last, 0) << "no save finished before any kill";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

}  // namespace
