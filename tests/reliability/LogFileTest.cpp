// The --log file is bounded: a run that logs without end (a script of a million bad lines) keeps
// the newest lines in the file and the ones before in "<file>.old", and never more than that.
#include "Files.h"
#include "platform/engine/Log.h"

namespace reliability {
namespace {

TEST(LogFile, StaysWithinItsCapKeepingTheNewestLines) {
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const fs::path file = tmp.path() / "game.log";
    const fs::path old = tmp.path() / "game.log.old";
    constexpr std::uintmax_t kCap = 4096;
    {
        eng::Log log;
        log.setEcho(false);
        log.setFileLimit(kCap);
        ASSERT_TRUE(log.openFile(file.string()));
        for (int i = 0; i < 2000; ++i) log.error("input script line " + std::to_string(i) + ": unknown command");
    }
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_LE(fs::file_size(old), kCap);
    const std::string newest = readBytes(file);
    EXPECT_NE(newest.find("line 1999:"), std::string::npos);
    EXPECT_NE(newest.find("earlier lines are in " + old.string()), std::string::npos);
    EXPECT_NE(readBytes(old).find("line 1900:"), std::string::npos);

    // A later run finding the file at its cap starts a new one rather than growing it.
    writeBytes(file, std::string(kCap, 'x'));
    {
        eng::Log log;
        log.setEcho(false);
        log.setFileLimit(kCap);
        ASSERT_TRUE(log.openFile(file.string()));
        log.info("the next run");
    }
    EXPECT_EQ(readBytes(old), std::string(kCap, 'x'));
    EXPECT_NE(readBytes(file).find("the next run"), std::string::npos);
    EXPECT_LE(fs::file_size(file), kCap);
}

}  // namespace
}  // namespace reliability
