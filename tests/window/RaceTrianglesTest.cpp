// The triangles a race frame sends to the driver, counted by the renderer: the race's scenery is
// built without the faces no race camera sees from the front, what is out of view or lost in the
// haze stays unsent, and of what is drawn only the triangles facing the camera go. Fixed frames of the autopilot's race in a window of the game's size (what
// is drawn far off depends on the picture's size), in the chase view and then in each other view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/racecontrol/MotorCamera.h"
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

struct Level {
    int level;
    long median, most;  // the figures reached, a little over
};
// A cold and a hot level: their scenery differs.
constexpr Level kLevels[] = {{1, 9000, 16500}, {6, 8000, 12000}};

class RaceTrianglesTest : public WindowTest, public ::testing::WithParamInterface<Level> {};

TEST_P(RaceTrianglesTest, ARaceFrameSendsNoMoreThanItsScenerysSeenFaces) {
    const Level want = GetParam();
    game::resetClassWideFields();
    if (!open(eng::GlFlavour::Core33, false, 1280, 720)) return;
    engine->addService(std::make_unique<eng::PrefsStore>(dir / "prefs.json", engine->log()));
    engine->app().setDevelopmentRun(true);
    eng::input(*engine).setSource(std::make_unique<game::Autopilot>(*engine, false));
    game::prefs(*engine).SetInt("EnvNumber", want.level);
    game::prefs(*engine).SetInt("CycleCount", 1);
    scenes::registerBuildList(*engine);
    engine->scenes().LoadScene("Gameplay");
    auto* gl = eng::renderer(*engine).backendAs<eng::GlRenderBackend>();
    ASSERT_NE(gl, nullptr);

    frames(150);  // the lights are out and the field rides
    std::vector<long> sent;
    auto ride = [&](int view, int n) {
        game::MotorCamera::camCounter = view;
        for (int i = 0; i < n; ++i) {
            frames(1);
            sent.push_back(gl->sceneStats().triangles);
        }
    };
    ride(1, 600);
    for (int view : {2, 3, 4}) ride(view, 60);
    std::sort(sent.begin(), sent.end());
    const long median = sent[sent.size() / 2], most = sent.back();
    std::printf("level %d: triangles a frame, median %ld, most %ld\n", want.level, median, most);
    EXPECT_LE(median, want.median);
    EXPECT_LE(most, want.most);
}

INSTANTIATE_TEST_SUITE_P(Levels, RaceTrianglesTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& p) { return "level" + std::to_string(p.param.level); });

}  // namespace
