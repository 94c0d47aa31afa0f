// The save folder as a careless user or an attacker leaves it: things at the store's own names,
// entries of the wrong type, a file as big as a save may be, old temporary files, every damaged
// name taken. Nothing of the player's progress may go, and nothing outside the store's own files
// may be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "prefs/SaveFolderFixture.h"

namespace fs = std::filesystem;

namespace {

using Type = eng::PrefsStore::Type;

// A few of the game's keys, as the game tells the store.
Type gameTypes(const std::string& key) {
    if (key == "coins" || key == "FPS") return Type::Int;
    if (key == "SoundOn" || key == "cycleA" || key == "cycleB" || key.rfind("EnvNumber", 0) == 0) return Type::String;
    return Type::Any;
}

class SaveFolderTest : public SaveFolderFixture {
protected:
    // A store with a file and a backup on disk, so that a save writes both temporary files.
    void seed(int32_t coins) {
        eng::PrefsStore s(file, log);
        s.SetInt("coins", coins);
        ASSERT_TRUE(s.Save());
        ASSERT_TRUE(s.Save());
        ASSERT_TRUE(fs::exists(s.backupFile()));
    }
    std::string pid() const { return std::to_string(::getpid()); }
};

// The old code's format: the file it wrote loads as it is, and the same values save byte for byte.
TEST_F(SaveFolderTest, AFileOfTheEarlierFormatLoadsAndSavesTheSame) {
    const std::string old = "{\n  \"EnvNumber2\": \"0\",\n  \"MusicOn\": \"True\",\n  \"coins\": 825\n}\n";
    writeBytes(file, old);
    eng::PrefsStore s(file, log, gameTypes);
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.GetInt("coins"), 825);
    s.SetInt("coins", 825);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(readBytes(s.backupFile()), old);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Links, folders and pipes at the temporary names the store once used or would use next: the save
// goes through, nothing is written through a link, and what was there is left as it was.
TEST_F(SaveFolderTest, WhatLiesAtTemporaryNamesIsNeitherWrittenThroughNorInTheWay) {
    struct Case {
        std::string name;
        enum { Link, Folder, Pipe } kind;
    };
    const Case cases[] = {
        {"prefs.json.tmp", Case::Link},
        {"prefs.json.bak.tmp", Case::Link},
        {"prefs.json.tmp", Case::Folder},
        {"prefs.json.bak.tmp", Case::Folder},
        // The names this process's next save would take.
        {"prefs.json.tmp-" + pid() + "-1", Case::Link},
        {"prefs.json.bak.tmp-" + pid() + "-2", Case::Link},
        {"prefs.json.tmp-" + pid() + "-1", Case::Pipe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.kind == Case::Link ? " (a link)" : c.kind == Case::Folder ? " (a folder)" : " (a pipe)"));
        fs::remove_all(dir);
        fs::create_directories(dir);
        seed(100);
        const fs::path victim = dir / "victim.txt";
        writeBytes(victim, "not the game's");
        const fs::path at = dir / c.name;
        if (c.kind == Case::Link) fs::create_symlink(victim, at);
        if (c.kind == Case::Folder) fs::create_directory(at);
        if (c.kind == Case::Pipe) {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }

        {
            eng::PrefsStore s(file, log);
            s.SetInt("coins", 200);
            ASSERT_TRUE(s.Save());
            s.SetInt("coins", 300);
            ASSERT_TRUE(s.Save());
        }
        EXPECT_EQ(readBytes(victim), "not the game's");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 300);
        EXPECT_EQ(eng::PrefsStore(dir / "prefs.json.bak", log).GetInt("coins"), 200);
        const auto status = fs::symlink_status(at);
        EXPECT_TRUE(c.kind == Case::Link ? fs::is_symlink(status)
                    : c.kind == Case::Folder ? fs::is_directory(status)
                                             : fs::is_fifo(status));
    }
}

// An entry of the wrong type costs only that entry: the file is kept aside as it was, the rest
// (and what can be read as its key's type without loss) stays, and the log names what went.
TEST_F(SaveFolderTest, EntriesOfTheWrongTypeCostOnlyThemselves) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const eng::PrefsStore&)> check;
        const char* said;  // in the log
    };
    const Case cases[] = {
        {"coins as text", R"({"coins": "400", "cycleA": "true"})",
         [](const eng::PrefsStore& s) {
             EXPECT_EQ(s.GetInt("coins"), 400);
             EXPECT_EQ(s.GetString("cycleA"), "true");
         },
         "\"coins\" held the text \"400\""},
        {"a whole number written with a point", R"({"FPS": 0.0, "coins": 250, "cycleB": "true"})",
         [](const eng::PrefsStore& s) {
             EXPECT_TRUE(s.HasKey("FPS"));
             EXPECT_EQ(s.GetInt("FPS", 7), 0);
             EXPECT_EQ(s.GetInt("coins"), 250);
             EXPECT_EQ(s.GetString("cycleB"), "true");
         },
         "\"FPS\" held the number 0.0"},
        {"written as a power of ten", R"({"coins": 1e3})",
         [](const eng::PrefsStore& s) { EXPECT_EQ(s.GetInt("coins"), 1000); }, "\"coins\""},
        {"a level unlock as a number", R"({"EnvNumber5": 0, "coins": 10})",
         [](const eng::PrefsStore& s) {
             EXPECT_EQ(s.GetString("EnvNumber5"), "0");
             EXPECT_EQ(s.GetInt("coins"), 10);
         },
         "\"EnvNumber5\""},
        {"a fraction", R"({"FPS": 0.5, "coins": 250})",
         [](const eng::PrefsStore& s) {
             EXPECT_FALSE(s.HasKey("FPS"));
             EXPECT_EQ(s.GetInt("coins"), 250);
         },
         "\"FPS\" held the number 0.5, not a whole number: dropped"},
        {"a switch as a boolean", R"({"SoundOn": true, "coins": 10})",
         [](const eng::PrefsStore& s) {
             EXPECT_FALSE(s.HasKey("SoundOn"));
             EXPECT_EQ(s.GetInt("coins"), 10);
         },
         "\"SoundOn\" held a boolean"},
        {"coins as a word", R"({"coins": "lots", "cycleA": "true", "big": 2147483648})",
         [](const eng::PrefsStore& s) {
             EXPECT_FALSE(s.HasKey("coins"));
             EXPECT_FALSE(s.HasKey("big"));
             EXPECT_EQ(s.GetString("cycleA"), "true");
         },
         "\"big\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.clear();
        const std::string backup = "{\n  \"coins\": 5\n}\n";
        writeBytes(dir / "prefs.json.bak", backup);
        writeBytes(file, c.bytes);

        {
            eng::PrefsStore s(file, log, gameTypes);
            c.check(s);
            EXPECT_TRUE(log.contains("is damaged"));
            EXPECT_TRUE(log.contains("prefs.json.damaged-1"));
            EXPECT_TRUE(log.contains(c.said)) << log.lines().back();
            EXPECT_FALSE(log.contains("starting from defaults"));
            EXPECT_EQ(readBytes(dir / "prefs.json.damaged-1"), c.bytes);
            // Saved at once: a start after a crash now would otherwise find only the older backup.
            EXPECT_FALSE(s.dirty());
        }
        // Saved as it was read; the backup still holds the last sound file.
        log.clear();
        eng::PrefsStore again(file, log, gameTypes);
        c.check(again);
        EXPECT_FALSE(log.contains("damaged"));
        EXPECT_EQ(readBytes(dir / "prefs.json.bak"), backup);
        EXPECT_EQ(readBytes(dir / "prefs.json.damaged-1"), c.bytes);
    }
}

// The largest file the store loads, written compactly: it saves, and saves again.
TEST_F(SaveFolderTest, WhatLoadsAtTheSizeCapStillSaves) {
    const std::string head = R"({"coins":100,"pad":")";
    const std::string tail = "\"}";
    const std::string pad(eng::PrefsStore::kMaxFileBytes - head.size() - tail.size(), 'p');
    writeBytes(file, head + pad + tail);
    ASSERT_EQ(fs::file_size(file), eng::PrefsStore::kMaxFileBytes);

    eng::PrefsStore s(file, log);
    ASSERT_EQ(s.GetInt("coins"), 100);
    s.SetInt("coins", 200);
    ASSERT_TRUE(s.Save()) << log.lines().back();
    s.SetInt("coins", 300);
    ASSERT_TRUE(s.Save()) << log.lines().back();
    eng::PrefsStore again(file, log);
    EXPECT_EQ(again.GetInt("coins"), 300);
    EXPECT_EQ(again.GetString("pad"), pad);
    EXPECT_FALSE(log.contains("damaged"));
}

// However many damaged copies the player keeps, one more finds a name, and saving goes on.
TEST_F(SaveFolderTest, EveryDamagedNameTakenStillLeavesANextOne) {
    for (int n = 1; n <= 10000; ++n) writeBytes(dir / ("prefs.json.damaged-" + std::to_string(n)), "");
    writeBytes(file, "{\"coins\": 12");
    eng::PrefsStore s(file, log);
    EXPECT_EQ(readBytes(dir / "prefs.json.damaged-10001"), "{\"coins\": 12");
    s.SetInt("coins", 7);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(eng::PrefsStore(file, log).GetInt("coins"), 7);
}

// Temporary files of saves cut short by a crash are cleaned at the next start; anything that is
// not plainly one of them, or may still be in use, is left alone.
TEST_F(SaveFolderTest, OnlyPlainlyAbandonedTemporaryFilesAreCleaned) {
    // A process that has ended, for names whose writer is gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getppid());

    enum Kind { File, Link, Folder };
    struct Case {
        std::string name;
        Kind kind;
        int ageSeconds;
        bool removed;
    };
    const Case cases[] = {
        {"prefs.json.tmp-" + gone + "-1", File, 120, true},
        {"prefs.json.bak.tmp-" + gone + "-2", File, 120, true},
        {"prefs.json.tmp-" + alive + "-1", File, 2 * 24 * 3600, true},  // a day old: no save lasts that long
        {"prefs.json.tmp-" + gone + "-3", File, 5, false},               // may be another machine's, mid-save
        {"prefs.json.tmp-" + alive + "-2", File, 120, false},            // its writer is still running
        {"prefs.json.tmp-" + pid() + "-9", File, 2 * 24 * 3600, false},  // this process's own
        {"prefs.json.tmp-" + gone + "-4", Link, 2 * 24 * 3600, false},
        {"prefs.json.tmp-" + gone + "-5", Folder, 2 * 24 * 3600, false},
        {"prefs.json.tmp", File, 2 * 24 * 3600, false},
        {"prefs.json.tmp-" + gone, File, 2 * 24 * 3600, false},
        {"prefs.json.tmp-" + gone + "-1x", File, 2 * 24 * 3600, false},
        {"prefs.json.tmp-x-1", File, 2 * 24 * 3600, false},
        {"other.json.tmp-" + gone + "-1", File, 2 * 24 * 3600, false},
    };
    const fs::path target = dir / "target.txt";
    writeBytes(target, "someone's");
    for (const Case& c : cases) {
        const fs::path p = dir / c.name;
        if (c.kind == File) writeBytes(p, "half a save");
        if (c.kind == Link) fs::create_symlink(target, p);
        if (c.kind == Folder) fs::create_directory(p);
        const struct timeval when[2] = {{::time(nullptr) - c.ageSeconds, 0}, {::time(nullptr) - c.ageSeconds, 0}};
        ASSERT_EQ(::lutimes(p.c_str(), when), 0);
    }
    seed(10);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), !c.removed) << c.name;
    EXPECT_EQ(readBytes(target), "someone's");
    EXPECT_TRUE(log.contains("removed 3 temporary files"));
}

}  // namespace
