#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenshotAt {
    int frame = 0;
    std::string path;
};

// Everything the command line can say.
struct Options {
    bool headless = false;
    bool window = false;       // --window: insist on a window
    int frames = -1;           // -1: until the game quits (a demo run picks its own length)
    uint64_t seed = 1;
    std::string dataDir;       // empty: the user's data folder
    std::string inputFile;
    std::string recordFile;    // --record: write what the player did as a recording
    std::string replayFile;    // --replay: play a recording back
    int fps = 0;               // 0: the scenes' target frame rate
    std::string logFile;
    bool phone = false;
    bool autopilot = false;
    bool chaos = false;
    int races = 1;
    std::string scene;         // start in this scene (name or build index) instead of the boot scene
    int level = 0;             // --level N: "EnvNumber" before the scene starts
    int bike = 0;              // --bike N: "CycleCount" before the scene starts
    bool uncapped = false;     // the window draws as fast as it can
    // --fullscreen / --windowed: how the window opens this run; unset, as the player last left it.
    std::optional<bool> fullscreen;
    bool quiet = false;        // no log lines on stderr
    bool verbose = false;      // every log line on stderr (the trace lines are otherwise only in the file)
    std::string adSettings;    // --ads: how the simulated adverts behave, after $BIKERACE_ADS
    std::vector<ScreenshotAt> screenshots;

    // --assets (or $BIKERACE_ASSETS): the game's data files; after parsing, the folder found for
    // this program (empty: none). A port sets its own.
    std::string assetFolder;

    // Set by a port, not on the command line.
    bool glesContext = false;         // ask the window for OpenGL ES 3.0 (a phone's, a browser's)
    std::string fontFile;             // the text font; empty: the system's
    bool rememberFullscreen = true;   // keep the window's full-screen choice for the next start
};

// Parses the command line; returns an exit code when the program should stop at once (help, error).
// `refused`, when given, receives the reason a command line was refused.
std::optional<int> parseOptions(int argc, char** argv, Options& out, std::string* refused = nullptr);

// "bikerace <version> (<build type> build, <compiler>)": what --version prints and the log begins with.
std::string versionLine();

// The data folder: --data-dir, else $XDG_DATA_HOME/bikerace, else ~/.local/share/bikerace.
std::string dataFolder(const Options& options);

}  // namespace app
