// What a newcomer's terminal shows: warnings, errors and the game's own short status lines; the
// developer's trace lines (bare names and numbers, the advert SDK's events) go to the log file
// only, unless --verbose. The log file keeps every line.
#include <cstdio>
#include <sstream>

#include "Files.h"

namespace reliability {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs the game with its standard error kept, its standard output thrown away.
std::string terminalOf(const std::string& args, int& code, const std::string& env = "") {
    const std::string command = env + gameBinary() + " " + args + " 2>&1 >/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    const int status = ::pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

TEST(TerminalLines, TraceLinesGoToTheLogFileOnlyUnlessVerbose) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    // Lines a menu and a race write for their developer: bare names and numbers.
    const std::vector<std::string> trace = {"LandScape_Left", "PingPong", "0.000000", "HandleAdLoaded event received"};
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "default");
        const fs::path dir = tmp.path() / (verbose ? "v" : "d");
        const fs::path log = tmp.path() / (verbose ? "v.log" : "d.log");
        int code = -1;
        const auto terminal = linesOf(terminalOf("--headless --autopilot --races 1 --seed 3 --data-dir " + dir.string() +
                                                     " --log " + log.string() + (verbose ? " --verbose" : ""),
                                                 code));
        EXPECT_EQ(code, 0);
        const auto file = linesOf(readBytes(log));
        ASSERT_FALSE(terminal.empty());
        EXPECT_EQ(terminal.front().rfind("bikerace ", 0), 0u) << "the game says which it is";
        for (const std::string& t : trace) {
            EXPECT_TRUE(hasLine(file, t)) << t << " is in the log file";
            EXPECT_EQ(hasLine(terminal, t), verbose) << t;
        }
        if (!verbose) {
            EXPECT_GT(file.size(), terminal.size());
        }
        // Every terminal line is one of the file's.
        for (const std::string& l : terminal) EXPECT_TRUE(hasLine(file, l)) << l;
    }
}

// A newcomer's first start on a machine with no display: the game says so, and what it runs instead.
TEST(TerminalLines, WithNoDisplayTheGameSaysWhatItRunsInstead) {
    if (gameBinary().empty()) GTEST_SKIP() << "BIKERACE_BIN not set";
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    int code = -1;
    const auto terminal = linesOf(terminalOf("--data-dir " + (tmp.path() / "d").string(), code,
                                             "env -u DISPLAY -u WAYLAND_DISPLAY "));
    EXPECT_EQ(code, 0);
    ASSERT_GE(terminal.size(), 2u);
    EXPECT_EQ(terminal[1].rfind("no display found", 0), 0u) << terminal[1];
    EXPECT_NE(terminal[1].find("a demo of 600 frames"), std::string::npos) << terminal[1];
}

}  // namespace
}  // namespace reliability
