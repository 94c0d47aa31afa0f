#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/SdlServices.h"
#include "platform/engine/Engine.h"

// A window run in a test: skipped without a display, otherwise a real SDL window with software GL
// (run under Xvfb) and the dummy sound driver.
class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override;
    void TearDown() override;

    // Opens the window and installs the backends; fails the test if the display refuses.
    bool open(eng::GlFlavour flavour = eng::GlFlavour::Core33, bool phone = false, int width = kWidth,
              int height = kHeight);
    void frames(int n);
    std::string shotPath(const std::string& name) const { return (dir / (name + ".png")).string(); }

    std::unique_ptr<eng::Engine> engine;
    eng::SdlPlatform* platform = nullptr;
    std::filesystem::path dir;
};

// A PNG read back from disk, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture load(const std::string& path);
    glm::vec3 at(int x, int y) const;  // 0..255
    int distinctColours() const;
};

// Colour tests that tolerate lighting: the named channel clearly leads the others.
bool reddish(glm::vec3 c);
bool greenish(glm::vec3 c);
bool bluish(glm::vec3 c);
bool near(glm::vec3 c, glm::vec3 expected, float tolerance = 24.0f);
