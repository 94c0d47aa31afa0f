// Whole headless races from the command line against the lines recorded in golden-races.txt: races
// on each kind of bicycle, a phone, riding on through levels, a run through the menus with its
// summary and a chaos run. A faster start or frame must not move a single coin.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GoldenRun {
    std::string args;
    std::string lines;  // what the run prints, every line ended by '\n'
};

// Shown by name in a failure, not as bytes.
void PrintTo(const GoldenRun& r, std::ostream* os) { *os << r.args; }

const fs::path kGoldenFile = fs::path(__FILE__).parent_path() / "golden-races.txt";

std::vector<GoldenRun> goldenRuns() {
    std::vector<GoldenRun> runs;
    std::ifstream in(kGoldenFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("> ", 0) == 0)
            runs.push_back({line.substr(2), ""});
        else if (!runs.empty())
            runs.back().lines += line + "\n";
    }
    return runs;
}

// What a run prints on standard output, and how it ended.
std::string run(const std::string& command, int& status) {
    std::string text;
    std::FILE* out = popen(command.c_str(), "r");
    if (!out) {
        status = -1;
        return text;
    }
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    status = pclose(out);
    return text;
}

class GoldenRaceTest : public ::testing::TestWithParam<GoldenRun> {};

TEST(GoldenRaceFile, HoldsRunsWithLines) {
    const auto runs = goldenRuns();
    ASSERT_GE(runs.size(), 5u) << kGoldenFile;
    for (const auto& r : runs) EXPECT_FALSE(r.lines.empty()) << r.args;
}

TEST_P(GoldenRaceTest, PrintsTheRecordedLines) {
    const char* bin = std::getenv("BIKERACE_BIN");
    if (!bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    const fs::path dir = fs::temp_directory_path() / ("golden-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    int status = 0;
    const std::string text = run(std::string(bin) + " --headless --quiet --autopilot " + GetParam().args +
                                     " --data-dir '" + dir.string() + "'",
                                 status);
    std::error_code ec;
    fs::remove_all(dir, ec);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(text, GetParam().lines) << GetParam().args;
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenRaceTest, ::testing::ValuesIn(goldenRuns()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                             std::string name = std::to_string(info.index);
                             for (char c : info.param.args)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
