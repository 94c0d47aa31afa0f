// One game owns a data folder at a time; the lock goes with the process that held it, however it
// ended; a system without locks, or something odd at the lock's name, never keeps a game from
// starting.
#include "platform/prefs/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "prefs/SaveFolderFixture.h"

namespace fs = std::filesystem;

namespace {

using State = eng::DataFolderLock::State;

using DataFolderLockTest = SaveFolderFixture;

TEST_F(DataFolderLockTest, ASecondGameFindsTheFolderInUseUntilTheFirstEnds) {
    const fs::path data = dir / "new" / "data";  // made on the way
    {
        eng::DataFolderLock first(data, log);
        EXPECT_EQ(first.state(), State::Held);
        eng::DataFolderLock second(data, log);
        EXPECT_EQ(second.state(), State::InUse);
        EXPECT_EQ(log.count("is in use by another game"), 1);
    }
    EXPECT_EQ(eng::DataFolderLock(data, log).state(), State::Held);
}

TEST_F(DataFolderLockTest, AKilledGameLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Log quiet;
        quiet.setEcho(false);
        eng::DataFolderLock held(dir, quiet);
        const char c = held.state() == State::Held ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(eng::DataFolderLock(dir, log).state(), State::InUse);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_EQ(eng::DataFolderLock(dir, log).state(), State::Held);
}

// File systems without locks answer one of these; the game says so once and runs.
int (*const kNoLocks[])(int, int) = {
    [](int, int) { return errno = ENOSYS, -1; },
    [](int, int) { return errno = ENOTSUP, -1; },
    [](int, int) { return errno = EOPNOTSUPP, -1; },
    [](int, int) { return errno = EINVAL, -1; },
};

TEST_F(DataFolderLockTest, WithoutLocksTheGameSaysSoOnceAndGoesOn) {
    for (auto call : kNoLocks) {
        log.clear();
        eng::DataFolderLock lock(dir, log, call);
        EXPECT_EQ(lock.state(), State::Unlocked);
        EXPECT_FALSE(lock.inUse());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("is not locked"), std::string::npos) << log.lines()[0];
    }
}

TEST_F(DataFolderLockTest, ALinkOrAPipeAtTheLockNameIsLeftAloneAndNeverWaitedOn) {
    const fs::path at = dir / eng::DataFolderLock::kFileName;
    const fs::path target = dir / "someone-else";
    {
        fs::create_symlink(target, at);  // dangling: opening through it would create the target
        eng::DataFolderLock lock(dir, log);
        EXPECT_EQ(lock.state(), State::Unlocked);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at)));
    }
    fs::remove(at);
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    eng::DataFolderLock lock(dir, log);
    EXPECT_EQ(lock.state(), State::Unlocked);
    EXPECT_TRUE(fs::is_fifo(at));
}

}  // namespace
