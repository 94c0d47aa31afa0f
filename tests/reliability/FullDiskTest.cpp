// A full disk must never cost the player the last good save, nor stop the game: every failed save
// is logged, the files on disk stay as they were, and what was set meanwhile is written by the
// first save after space comes back.
#include <memory>
#include <ostream>

#include "Files.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISystem.h"
#include "scenes/BuildList.h"

namespace reliability {
namespace {

constexpr double kFrame = 1.0 / 20.0;
const std::string kNote(6000, 'n');  // makes every save more than one page of the tiny disk

// The write-failure switch of the store, or a real 64 KiB tmpfs run out of space.
enum class Disk { Seam, Tmpfs };
void PrintTo(Disk d, std::ostream* os) { *os << (d == Disk::Seam ? "seam" : "tmpfs"); }

class FullDiskTest : public ::testing::TestWithParam<Disk> {
protected:
    void SetUp() override {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        log.setEcho(false);
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        if (GetParam() == Disk::Tmpfs) {
            disk = std::make_unique<TinyDisk>(tmp.path() / "disk", "64k");
            if (!disk->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk->why();
            dir = disk->root();
        }
        file = dir / "prefs.json";

        // Two saves, so that a backup exists as well.
        eng::PrefsStore seed(file, log);
        seed.SetInt("coins", 300);
        seed.SetString("SoundOn", "True");
        seed.SetString("MusicOn", "True");
        seed.SetString("note", kNote);
        ASSERT_TRUE(seed.Save());
        ASSERT_TRUE(seed.Save());
        good = readBytes(file);
        goodBackup = readBytes(seed.backupFile());
        ASSERT_FALSE(goodBackup.empty());
    }

    void TearDown() override {
        game::resetClassWideFields();
        disk.reset();  // unmounts before the folder goes
    }

    eng::PrefsStore& startGame() {
        auto& store = engine.addService(std::make_unique<eng::PrefsStore>(file, engine.log()));
        eng::installHeadlessServices(engine);
        scenes::registerBuildList(engine);
        return store;
    }
    void fillDisk(eng::PrefsStore& store) {
        if (disk)
            ASSERT_TRUE(disk->fill(4096)) << "the tiny disk did not run full";
        else
            store.failWritesForTest(true);
    }
    void freeDisk(eng::PrefsStore& store) {
        if (disk)
            disk->free();
        else
            store.failWritesForTest(false);
    }

    void open(const std::string& scene) {
        engine.scenes().LoadScene(engine.scenes().indexOf(scene));
        engine.step(kFrame);
    }
    bool press(const std::string& name) {
        const bool pressed = eng::ui(engine).pressButton(name);
        engine.step(kFrame);
        return pressed;
    }
    bool runUntilScene(const std::string& scene, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && engine.scenes().activeName() != scene; ++i)
            engine.step(kFrame);
        return engine.scenes().activeName() == scene;
    }
    std::vector<std::string> strays() const {
        return strayFiles(dir, {"prefs.json", "prefs.json.bak", "filler"});
    }

    eng::Log log;
    eng::Engine engine{1};
    TempDir tmp;
    std::unique_ptr<TinyDisk> disk;
    fs::path dir, file;
    std::string good, goodBackup;
};

TEST_P(FullDiskTest, SavesFailLoudlyTheGameGoesOnAndNothingIsLost) {
    eng::PrefsStore& store = startGame();
    fillDisk(store);

    // Menu start, both switches, Play, the loading screen, the shop's first start and a purchase:
    // each saves, each save fails.
    open("MainMenu");
    ASSERT_TRUE(press("SettingsButton"));
    ASSERT_TRUE(press("soundOnObj"));
    ASSERT_TRUE(press("MusicOnObj"));
    ASSERT_TRUE(press("CloseSettings"));
    ASSERT_TRUE(press("PlayButton"));
    ASSERT_TRUE(runUntilScene("Shop", 20.0)) << "stuck in " << engine.scenes().activeName();
    ASSERT_TRUE(press("next_arrow"));
    ASSERT_TRUE(press("buy_Btn2"));

    EXPECT_GE(engine.log().count("could not save"), 6);
    EXPECT_TRUE(engine.log().contains("No space left on device"));
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(readBytes(file), good);
    EXPECT_EQ(readBytes(store.backupFile()), goodBackup);
    EXPECT_TRUE(strays().empty()) << strays().front();

    // The run itself saw every change.
    EXPECT_EQ(store.GetInt("coins"), 200);
    EXPECT_EQ(store.GetString("cycleA"), "true");
    EXPECT_EQ(store.GetString("SoundOn"), "False");

    // Space again: the next save the game makes writes all of it.
    freeDisk(store);
    engine.log().clear();
    ASSERT_TRUE(press("prev_arrow"));
    EXPECT_FALSE(engine.log().contains("could not"));
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(strays().empty()) << strays().front();

    eng::PrefsStore next(file, log);
    EXPECT_EQ(next.GetInt("coins"), 200);
    EXPECT_EQ(next.GetString("cycleA"), "true");
    EXPECT_EQ(next.GetString("SoundOn"), "False");
    EXPECT_EQ(next.GetString("MusicOn"), "False");
    EXPECT_EQ(next.GetInt("EnvNumber"), 1);
    EXPECT_EQ(next.GetInt("CycleCount"), 1);
    EXPECT_EQ(next.GetString("note"), kNote);
    // The file the game found at its start is the backup now.
    EXPECT_EQ(readBytes(next.backupFile()), good);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::Values(Disk::Seam, Disk::Tmpfs),
                         [](const auto& info) { return info.param == Disk::Seam ? "Seam" : "Tmpfs"; });

// The game binary on a full disk: it plays its frames, says that it could not save, keeps the old
// file and does not claim success on the way out.
TEST(FullDiskRun, TheGameRunsOnAndKeepsTheLastGoodFile) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    TinyDisk disk(tmp.path() / "disk", "64k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();

    const fs::path file = disk.root() / "prefs.json";
    eng::Log log;
    log.setEcho(false);
    {
        eng::PrefsStore seed(file, log);
        seed.SetInt("coins", 300);
        seed.SetString("note", kNote);
        ASSERT_TRUE(seed.Save());
    }
    const std::string good = readBytes(file);
    ASSERT_TRUE(disk.fill());

    const fs::path logFile = tmp.path() / "game.log";
    const RunResult r = runGame({"--headless", "--quiet", "--frames", "200", "--data-dir", disk.root().string(),
                                 "--log", logFile.string()});
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.hung);
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_NE(r.code, 0) << "a save that did not happen is not a success";

    const std::string said = readBytes(logFile);
    EXPECT_NE(said.find("could not save"), std::string::npos) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_EQ(readBytes(file), good);
    EXPECT_TRUE(strayFiles(disk.root(), {"prefs.json", "filler", eng::DataFolderLock::kFileName}).empty());
}

}  // namespace
}  // namespace reliability
