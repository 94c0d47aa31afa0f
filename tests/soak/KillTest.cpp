// The game binary killed outright (SIGKILL: no handler, no last save) at random moments of a
// headless run through the menus and races, again and again on the same saves. After every kill
// the next start must find a store that loads as it is, and nothing saved before the kill may be
// gone: coins (counting what bought bicycles cost), bicycles and open levels only ever grow.
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "GameProcess.h"
#include "SoakRun.h"
#include "game/menus/shop.h"

namespace soak {
namespace {

constexpr int kKills = 50;
// The kill comes at most this long after the start, at random: a normal build is through the
// menus and into its races well within it, so the kills fall on boot, menus, races and saves.
constexpr int kLongestLifeMs = 600;
// The whole test stays within this, however slow the build.
constexpr auto kBudget = std::chrono::seconds(25);

// What a player would miss if it went.
struct Progress {
    int64_t worth = 0;  // coins, plus what the bicycles owned cost
    int levels = 0;     // open levels
    bool ownedA = false, ownedB = false;

    static Progress of(const eng::PrefsStore& store) {
        Progress p;
        p.ownedA = store.GetString("cycleA") == "true";
        p.ownedB = store.GetString("cycleB") == "true";
        p.worth = store.GetInt("coins") + (p.ownedA ? game::shop::kPriceBike2 : 0) +
                  (p.ownedB ? game::shop::kPriceBike3 : 0);
        for (int level = 2; level <= 10; ++level)
            if (store.HasKey("EnvNumber" + std::to_string(level))) ++p.levels;
        return p;
    }
};

bool anyDamagedFile(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged") != std::string::npos) return true;
    return false;
}

TEST(KillRun, NoKillLeavesADamagedStoreOrLosesWhatWasSaved) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN is not set";
    Folder tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path data = tmp.path() / "data";
    fs::create_directories(data);
    const fs::path file = data / "prefs.json";
    {
        // Something to lose from the first kill on.
        eng::Log log;
        log.setEcho(false);
        eng::PrefsStore seed(file, log);
        seed.SetInt("coins", 250);
        seed.SetString("SoundOn", "True");
        seed.SetString("MusicOn", "True");
        ASSERT_TRUE(seed.Save());
    }

    std::mt19937 moments(20240917);
    std::uniform_int_distribution<int> lifeMs(0, kLongestLifeMs);
    eng::Log log;
    log.setEcho(false);
    Progress last = Progress::of(eng::PrefsStore(file, log));
    const auto start = std::chrono::steady_clock::now();
    int kills = 0, changed = 0;
    std::string lastBytes;
    for (int i = 0; i < kKills && std::chrono::steady_clock::now() - start < kBudget; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        const pid_t pid = spawnGame({"--headless", "--quiet", "--autopilot", "--chaos", "--races", "100000", "--seed",
                                     std::to_string(i + 1), "--data-dir", data.string()});
        ASSERT_GT(pid, 0) << "cannot start " << gameBinary();
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(moments)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // It must still have been running: an early end is a crash or a broken invariant.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run ended by itself with " << howItEnded(status);
        ++kills;

        // What the next start finds: a store that loads as it is, holding all that was saved.
        log.clear();
        const eng::PrefsStore next(file, log);
        EXPECT_FALSE(log.contains("damaged")) << log.lines().front();
        ASSERT_FALSE(anyDamagedFile(data));
        const Progress now = Progress::of(next);
        EXPECT_GE(now.worth, last.worth);
        EXPECT_GE(now.levels, last.levels);
        EXPECT_TRUE(now.ownedA || !last.ownedA);
        EXPECT_TRUE(now.ownedB || !last.ownedB);
        last = now;

        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes != lastBytes) ++changed;
        lastBytes = bytes;
    }
    EXPECT_EQ(kills, kKills) << "the time ran out";

    // And the game itself agrees: it starts, says nothing of damage, and ends cleanly.
    const fs::path logFile = tmp.path() / "last.log";
    const pid_t pid = spawnGame({"--headless", "--quiet", "--frames", "50", "--data-dir", data.string(), "--log",
                                 logFile.string()});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << howItEnded(status);
    std::ifstream in(logFile);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    EXPECT_FALSE(anyDamagedFile(data));

    std::cout << "kills survived: " << kills << "; the saves changed between " << changed
              << " of them; nothing lost: worth " << last.worth << " coins, " << last.levels << " levels opened\n";
}

}  // namespace
}  // namespace soak
