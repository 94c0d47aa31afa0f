// The race in a real window: the first seconds ridden by the autopilot in a cold and a hot level,
// with pictures of the screen checked for the level's sky and road; and the game itself, whose
// running race pauses and saves when its window loses the focus.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "platform/backend/sdl/GlRenderBackend.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "scenes/BuildList.h"
#include "window/WindowFixture.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kBigW = 1920, kBigH = 1080;

bool skyBlue(glm::vec3 c) { return c.z > 150 && c.z > c.x + 30 && c.z > c.y + 15; }
bool skyOrange(glm::vec3 c) { return c.x > 150 && c.x > c.z + 60 && c.x >= c.y; }
bool asphalt(glm::vec3 c) {
    const float lo = std::min({c.x, c.y, c.z}), hi = std::max({c.x, c.y, c.z});
    return hi - lo < 25.0f && hi > 35.0f && hi < 115.0f;
}

// The share of the pixels of a rectangle that pass a test.
float share(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(glm::vec3)>& test) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2, ++all)
            if (test(p.at(x, y))) ++hits;
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

float differing(const Picture& a, const Picture& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0f;
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30)
            ++changed;
    return static_cast<float>(changed) / static_cast<float>(a.rgba.size() / 4);
}

class RaceWindowTest : public WindowTest {
protected:
    // A race of that level in a 1280x720 window, ridden by the autopilot from the first frame.
    bool race(int level, int width = kW, int height = kH) {
        game::resetClassWideFields();
        if (!open(eng::GlFlavour::Core33, false, width, height)) return false;
        engine->addService(std::make_unique<eng::PrefsStore>(dir / "prefs.json", engine->log()));
        engine->app().setDevelopmentRun(true);
        eng::input(*engine).setSource(std::make_unique<game::Autopilot>(*engine, false));
        game::prefs(*engine).SetInt("EnvNumber", level);
        game::prefs(*engine).SetInt("CycleCount", 1);
        scenes::registerBuildList(*engine);
        engine->scenes().LoadScene("Gameplay");
        return true;
    }
    // Rides on to the frame and takes its picture.
    Picture shotAt(int frame, const std::string& name) {
        frames(frame - 1 - engine->time().frameCount());
        eng::renderer(*engine).CaptureScreenshot(shotPath(name));
        frames(1);
        return Picture::load(shotPath(name));
    }

    void ridesInView(int level, bool (*sky)(glm::vec3)) {
        if (!race(level)) return;
        // The lights are out and the field rides: 6.7 s and 8.7 s in.
        const Picture a = shotAt(200, "a"), b = shotAt(260, "b");
        ASSERT_EQ(a.width, kW);
        ASSERT_EQ(a.height, kH);
        ASSERT_EQ(b.width, kW);
        EXPECT_GT(a.distinctColours(), 500) << "a blank or flat picture";
        // Sky above the horizon, between the HUD's top row and the hills.
        EXPECT_GT(share(a, 320, 100, 960, 140, sky), 0.5f);
        // Road under the rider, below the middle of the screen.
        EXPECT_GT(share(a, 520, 600, 760, 716, asphalt), 0.4f);
        EXPECT_GT(share(b, 520, 600, 760, 716, asphalt), 0.4f);
        // Riding: the world moves between the pictures.
        EXPECT_GT(differing(a, b), 0.05f);
        // Copies of a mesh go in one call: the field, the traffic and the scenery in well under two
        // hundred.
        auto* gl = eng::renderer(*engine).backendAs<eng::GlRenderBackend>();
        ASSERT_NE(gl, nullptr);
        EXPECT_GT(gl->sceneStats().draws, 10);
        EXPECT_LT(gl->sceneStats().draws, 200);
    }
};

TEST_F(RaceWindowTest, ColdRaceShowsItsBlueSkyAndTheRoadWhileRiding) { ridesInView(1, skyBlue); }

TEST_F(RaceWindowTest, HotRaceShowsItsOrangeSkyAndTheRoadWhileRiding) { ridesInView(6, skyOrange); }

// A 1920x1080 screen shows the same layout half as large again: the HUD's plates where the 1280x720
// layout puts them, scaled, and the scene behind them.
TEST_F(RaceWindowTest, FullHdScreenScalesTheHudEvenly) {
    if (!race(1, kBigW, kBigH)) return;
    const Picture p = shotAt(200, "big");
    if (p.width != kBigW) GTEST_SKIP() << "the display gave a window of " << p.width << "x" << p.height;
    ASSERT_EQ(p.height, kBigH);
    // The pause button's plate (its middle is 52, 46 on the small screen) and the coin box.
    auto plate = [](glm::vec3 c) { return c.z > c.x && c.z < 140.0f && c.x < 90.0f; };
    EXPECT_GT(share(p, 52, 40, 104, 96, plate), 0.5f);
    EXPECT_GT(share(p, 1750, 40, 1880, 96, [](glm::vec3 c) { return c.x < 90.0f && c.z < 110.0f; }), 0.3f);
    EXPECT_GT(share(p, 480, 150, 1440, 210, skyBlue), 0.5f);
    EXPECT_GT(share(p, 780, 900, 1140, 1074, asphalt), 0.4f);
}

// The game itself: its window is given the focus and loses it again while the race runs.
TEST(RaceWindowFocusTest, LosingTheFocusPausesTheRunningRaceAndSaves) {
    const char* bin = std::getenv("BIKERACE_BIN");
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    if (!bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    if (std::system("command -v xdotool >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool and xwininfo are needed to move the focus";
    const auto dir = std::filesystem::temp_directory_path() / ("bikerace-window-focus-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "paused.png").string(), running = (dir / "running.png").string();

    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A sanitized game in a window: SDL's bus connection and the GL driver keep allocations
        // that are not the game's (see SanitizerHooks.cpp); memory errors are still caught.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // Paced at the race's 30 frames a second: released at frame 120 (4 s), pictured at 11 s.
        execl(bin, bin, "--window", "--scene", "Gameplay", "--level", "1", "--data-dir", dir.c_str(), "--quiet",
              "--frames", "330", "--screenshot-at", ("150:" + running).c_str(), "--screenshot-at", ("320:" + shot).c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The focus moves once the race runs: the picture of frame 150 says the riders are out. A slow
    // (sanitized) build takes longer to get there than the pace says.
    for (int waited = 0; waited < 600 && !std::filesystem::exists(running); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool moved = std::system("w=$(xdotool search --name 'Bike Race' | head -1) && xdotool windowfocus --sync $w && "
                                   "sleep 0.3 && xdotool windowfocus $(xwininfo -root | awk '/Window id/{print $4}')") == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const bool savedWhileRunning = std::filesystem::exists(dir / "prefs.json");
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(moved) << "the focus could not be moved";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(savedWhileRunning) << "the preferences were not saved at the focus loss";

    // The pause screen: its green resume button in the middle of the screen.
    const Picture p = Picture::load(shot);
    ASSERT_EQ(p.width, kW);
    const glm::vec3 resume = p.at(500, 345);
    EXPECT_TRUE(resume.y > resume.x + 60 && resume.y > resume.z + 50) << resume.x << " " << resume.y << " " << resume.z;
    if (!std::getenv("BIKERACE_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
