// The race's picture in each of the riding views, pixel for pixel as it was drawn when the pictures
// in looks/ were taken: a change to how the scene is sent to the driver (batching, state, meshes
// built with fewer faces) must not change what the player sees. The pictures are small windows of
// fixed seeds ridden by the autopilot, so the test stays quick.
//
// Identical means identical on the software rasteriser the pictures were taken with; another
// driver rounds its own way, so a run on one whose name differs from looks/driver.txt only says so.
// BIKERACE_UPDATE_LOOKS=1 takes the pictures again (after a change that is meant to change the look).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/racecontrol/MotorCamera.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "game/tools/Autopilot.h"
#include "platform/backend/sdl/GlApi.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "scenes/BuildList.h"
#include "window/WindowFixture.h"

namespace {

constexpr int kW = 400, kH = 225;

const std::filesystem::path kLooks = BIKERACE_LOOKS_DIR;

struct View {
    int counter;  // the race camera's view
    const char* name;
};
// Behind the rider, beside it, above it, and in front looking back (the finish).
constexpr View kViews[] = {{1, "chase"}, {2, "side"}, {3, "top"}, {4, "finish"}};

std::string driverName() {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t;
}

class RaceLookTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(RaceLookTest, EveryViewLooksAsItsPicture) {
    const int level = GetParam();
    game::resetClassWideFields();
    if (!open(eng::GlFlavour::Core33, false, kW, kH)) return;
    engine->addService(std::make_unique<eng::PrefsStore>(dir / "prefs.json", engine->log()));
    engine->app().setDevelopmentRun(true);
    eng::input(*engine).setSource(std::make_unique<game::Autopilot>(*engine, false));
    game::prefs(*engine).SetInt("EnvNumber", level);
    game::prefs(*engine).SetInt("CycleCount", 1);
    scenes::registerBuildList(*engine);
    engine->scenes().LoadScene("Gameplay");

    const bool update = std::getenv("BIKERACE_UPDATE_LOOKS") != nullptr;
    frames(150);  // the lights are out and the field rides
    const std::string driver = driverName();
    if (update) {
        std::ofstream(kLooks / "driver.txt") << driver << "\n";
    } else if (readAll(kLooks / "driver.txt") != driver) {
        GTEST_SKIP() << "the pictures were taken with '" << readAll(kLooks / "driver.txt") << "', this is '" << driver
                     << "'";
    }
    for (const View& view : kViews) {
        game::MotorCamera::camCounter = view.counter;
        frames(40);  // the camera swings round to the view
        const std::string name = "level" + std::to_string(level) + "-" + view.name;
        const std::filesystem::path reference = kLooks / (name + ".png");
        const std::string shot = update ? reference.string() : shotPath(name);
        eng::renderer(*engine).CaptureScreenshot(shot);
        frames(1);
        if (update) continue;
        const Picture want = Picture::load(reference.string()), got = Picture::load(shot);
        ASSERT_EQ(want.width, kW) << reference << " is missing: BIKERACE_UPDATE_LOOKS=1 takes it";
        ASSERT_EQ(got.width, kW);
        ASSERT_EQ(got.height, kH);
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < got.rgba.size(); i += 4)
            if (got.rgba[i] != want.rgba[i] || got.rgba[i + 1] != want.rgba[i + 1] || got.rgba[i + 2] != want.rgba[i + 2])
                if (differ++ == 0) first = i / 4;
        EXPECT_EQ(differ, 0u) << name << ": first at " << first % kW << "," << first / kW
                              << "; BIKERACE_KEEP_SHOTS=1 keeps " << shot;
    }
}

// A cold and a hot climate: their skies, fog and scenery differ.
INSTANTIATE_TEST_SUITE_P(Levels, RaceLookTest, ::testing::Values(1, 6));

}  // namespace
