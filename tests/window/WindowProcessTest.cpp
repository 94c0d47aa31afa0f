// The window game as a player starts it: the sound library's own lines (ALSA's, a dozen of them,
// when there is no sound card) do not reach the terminal but the log file, as one line; and the
// window shows the game's painted icon.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string output(const std::string& command) {
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    ::pclose(p);
    return text;
}

int countLines(const std::string& text, const std::string& fragment) {
    std::istringstream in(text);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l.find(fragment) != std::string::npos;
    return n;
}

TEST(SoundLibraryLines, GoToTheLogAsOneLineNotTheTerminal) {
    const char* bin = std::getenv("BIKERACE_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    const auto dir = std::filesystem::temp_directory_path() / ("sound-lines-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto log = dir.string() + ".log";
    // The machine's own sound driver, as a player's game would pick it (the other tests use the dummy).
    // A sanitized game in a window: SDL's bus connection and the GL driver keep allocations that are
    // not the game's (see SanitizerHooks.cpp); memory errors are still caught.
    const std::string command = std::string("env -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 ") + bin +
                                " --window --frames 20 --data-dir " + dir.string() + " --log " + log + " 2>&1 >/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string terminal;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) terminal += buf;
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << terminal;
    std::ifstream in(log);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    EXPECT_EQ(countLines(terminal, "ALSA lib"), 0) << terminal;
    EXPECT_LE(countLines(file, "the sound library said"), 1);
    if (countLines(file, "no sound device") > 0) {
        EXPECT_EQ(countLines(terminal, "no sound device"), 1) << "the game's own line says the game runs silent";
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove(log);
}

TEST(WindowIcon, TheWindowShowsThePaintedIcon) {
    const char* bin = std::getenv("BIKERACE_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    if (std::system("command -v xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xprop (x11-utils)";
    const auto dir = std::filesystem::temp_directory_path() / ("window-icon-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::thread game([&] {
        output("env ASAN_OPTIONS=detect_leaks=0 " + std::string(bin) + " --window --quiet --frames 60 --data-dir " +
               dir.string() + " 2>&1");
    });
    std::string icon;
    for (int i = 0; i < 100 && icon.find("Icon (") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        icon = output("xprop -name 'Bike Race' _NET_WM_ICON 2>/dev/null | head -n 2");
    }
    game.join();
    std::filesystem::remove_all(dir);
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon;
}

}  // namespace
