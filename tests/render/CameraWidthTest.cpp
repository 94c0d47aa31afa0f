// A menu's camera on a screen narrower than 16:9 (a tablet's 4:3) keeps the width of its view, so
// its model stays beside the texts the layout puts around it; on wider screens nothing changes.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

TEST(CameraWidth, ANarrowerScreenKeepsTheWidthOfTheViewAndShowsMoreAboveAndBelow) {
    eng::Engine engine;
    auto& cam = engine.CreateObject("Main Camera").AddComponent<eng::Camera>();
    cam.fov = 50.0f;
    const float wide = 16.0f / 9.0f;
    const glm::mat4 plain = cam.projection(wide);
    cam.keepWidthOf = wide;
    EXPECT_EQ(cam.projection(wide), plain);
    EXPECT_EQ(cam.projection(2.16f), [&] { eng::Camera c; c.fov = 50.0f; return c.projection(2.16f); }());
    for (float aspect : {4.0f / 3.0f, 1.0f, 0.5f}) {
        const glm::mat4 p = cam.projection(aspect);
        EXPECT_NEAR(p[0][0], plain[0][0], 1e-4f) << aspect;  // the same width of the world across the screen
        EXPECT_LT(p[1][1], plain[1][1]) << aspect;          // more of it above and below
    }
}
