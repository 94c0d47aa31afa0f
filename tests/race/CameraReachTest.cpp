// The race camera stays inside the box the race's scenery was built for (kEyesLeast to kEyesMost):
// the scenery has no faces turned away from all of that box, so an eye outside it could look into
// a hill or a barrier from behind and see through it. Ridden in every view and every swing from one
// view to another, with the boosts' pull and the finish view, on the shortest and the longest race.
#include "RaceRun.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/racecontrol/MotorCamera.h"
#include "platform/render/Camera.h"
#include "scenes/GameplayParts.h"

namespace racetest {
namespace {

using scenes::gameplay::kEyesLeast;
using scenes::gameplay::kEyesMost;

// Each of the twelve ordered pairs of the four views once, as the camera button and the finish
// could switch them (then back to the first).
constexpr int kViews[] = {1, 2, 1, 3, 1, 4, 2, 3, 2, 4, 3, 4};
// Long enough for most of a swing, short enough that some are cut off midway.
constexpr int kHoldFrames = 40;
// The end screen shows while the camera still turns to the finish view and rides on.
constexpr int kFramesAfterTheEnd = 150;

TEST_F(RaceTest, TheRaceCameraStaysInsideTheBoxTheSceneryWasBuiltFor) {
    for (int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        RaceRun run(dir / std::to_string(level));
        run.autopilot();
        run.start(level);
        glm::vec3 least(1e9f), most(-1e9f);
        int frame = 0, after = -1;
        for (; frame < kRaceFrameLimit && after < kFramesAfterTheEnd; ++frame) {
            if (after < 0 && frame >= kReleaseFrame)
                game::MotorCamera::camCounter = kViews[(frame / kHoldFrames) % std::size(kViews)];
            run.engine.step(kFrame);
            if (after < 0 && run.watch.afterFrame(run.engine)) after = 0;
            if (after >= 0) ++after;
            if (const eng::Camera* eye = eng::Camera::main(run.engine)) {
                least = glm::min(least, eye->transform().position());
                most = glm::max(most, eye->transform().position());
            }
        }
        ASSERT_GE(after, 0) << "the race did not end";
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE("axis " + std::to_string(axis));
            EXPECT_GE(least[axis], kEyesLeast[axis]);
            EXPECT_LE(most[axis], kEyesMost[axis]);
        }
        // It did ride the views: the side view's eye is well left of the rider, the top one high.
        EXPECT_LT(least.x, -17.0f);
        EXPECT_GT(most.y, 6.0f);
        EXPECT_GT(most.z, 400.0f + 100.0f * level);
    }
}

}  // namespace
}  // namespace racetest
