/*
 * Gives each window test its own engine and scratch directory, opens a window on request, and
 * reads pictures back from disk to judge their colours. SetUp must have made the engine before
 * open installs the SDL services on it, and frames then steps that engine. A picture that fails to
 * load stays empty instead of failing the test.
 */
#include "window/WindowFixture.h"

#include <set>

#include <unistd.h>

#include <stb_image.h>

#include "platform/render/Renderer.h"

void WindowTest::SetUp() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two suites on one machine (a CI run beside a developer's) out of each
    // other's pictures.
    dir = std::filesystem::temp_directory_path() /
          ("bikerace-window-" + std::to_string(getpid()) + "-" + std::string(info->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine = std::make_unique<eng::Engine>(7);
    engine->log().setEcho(false);
}

// Also runs after a skipped SetUp, when the engine is null and dir is empty.
void WindowTest::TearDown() {
    engine.reset();
    // BIKERACE_KEEP_SHOTS=1 keeps the pictures for a look.
    if (!dir.empty() && !std::getenv("BIKERACE_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

bool WindowTest::open(eng::GlFlavour flavour, bool phone, int width, int height) {
    eng::SdlOptions options;
    options.window.width = width;
    options.window.height = height;
    options.window.flavour = flavour;
    options.phoneEmulation = phone;
    options.uncapped = true;
    platform = eng::installSdlServices(*engine, options);
    EXPECT_NE(platform, nullptr) << "the window did not open: "
                                 << (engine->log().lines().empty() ? "" : engine->log().lines().back());
    return platform != nullptr;
}

void WindowTest::frames(int n) {
    // Simulated time, not the clock: 30 frames advance one second.
    for (int i = 0; i < n; ++i) engine->step(1.0 / 30.0);
}

Picture Picture::load(const std::string& path) {
    Picture p;
    int channels = 0;
    // The 4 forces RGBA whatever the file holds, so every pixel takes four bytes.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

glm::vec3 Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec3(-1.0f);
    // At width 640, pixel (10, 2) starts at byte (2 * 640 + 10) * 4 = 5160.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

int Picture::distinctColours() const {
    std::set<uint32_t> seen;
    // Alpha is left out: pixels differing only there count as one colour.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

bool reddish(glm::vec3 c) { return c.x > 90 && c.x > 2.0f * c.y && c.x > 2.0f * c.z; }
bool greenish(glm::vec3 c) { return c.y > 90 && c.y > 2.0f * c.x && c.y > 2.0f * c.z; }
// Looser than the other two, by margins and not ratios: (100, 120, 150) passes.
bool bluish(glm::vec3 c) { return c.z > 90 && c.z > c.x + 40 && c.z > c.y + 20; }
bool near(glm::vec3 c, glm::vec3 e, float tol) {
    return std::abs(c.x - e.x) <= tol && std::abs(c.y - e.y) <= tol && std::abs(c.z - e.z) <= tol;
}
