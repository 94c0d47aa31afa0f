/*
 * Ties the engine to an SDL window and drives its frames. installSdlServices() opens the window,
 * builds the renderer and fills in the engine's services; runSdlFrames() then steps the engine,
 * with SdlPlatform pacing each step. The platform's frame hooks bring window size and close
 * requests to the app, show the finished picture and log load times and frame rates.
 */
#include "platform/backend/sdl/SdlServices.h"

#include <time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fstream>
#include <sstream>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/GlRenderBackend.h"
#include "platform/backend/sdl/SdlAudioBackend.h"
#include "platform/backend/sdl/SdlInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Resources.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UISystem.h"

namespace eng {

SdlPlatform::SdlPlatform(std::shared_ptr<SdlWindow> window, bool uncapped) : window_(std::move(window)) {
    pacer_.setUncapped(uncapped);
}

// The target rate is read again for each frame, so a change takes effect at the next wait.
double SdlPlatform::waitForNextFrame(Engine& engine) { return pacer_.waitForNextFrame(engine.app().targetFrameRate()); }

void SdlPlatform::beginFrame(Engine& engine) {
    // Events are read first, so the size and the close request below are up to date for this
    // frame.
    window_->pumpEvents();
    const glm::ivec2 size = window_->drawableSize();
    engine.app().setScreenSize(size.x, size.y);
    if (window_->closeRequested()) engine.app().Quit();
}

void SdlPlatform::endFrame(Engine& engine) {
    // Swapping first means the logged time of a scene's first frame includes handing over its
    // picture.
    window_->swap();
    reportFrame(engine);
}

// Returns -1 if the start time cannot be read. On Linux the ticks since boot are turned into
// milliseconds and subtracted from the time since boot: a start at tick 12345 with 100 ticks a
// second is 123450 ms, so at 125000 ms the answer is 1550.
long SdlPlatform::millisecondsSinceProcessStart() {
#ifdef __EMSCRIPTEN__
    // A page's clock starts when the page started loading.
    return static_cast<long>(emscripten_get_now());
#endif
    // Field 22 of /proc/self/stat: the start in clock ticks since boot (the boot-time clock).
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat)) return -1;
    // Searching from the end also copes with a closing bracket inside the name.
    const size_t name = stat.rfind(')');  // the program name may hold spaces
    if (name == std::string::npos) return -1;
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    // The text now begins at field 3, so this skips fields 3 to 21 and leaves field 22 as the next
    // to read.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long startTicks = 0;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!(fields >> startTicks) || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<long>(nowMs - static_cast<long long>(startTicks) * 1000 / hz);
}

void SdlPlatform::reportFrame(Engine& engine) {
    const SceneManager& scenes = engine.scenes();
    // Compares load counts rather than names, so loading the same scene again is reported too.
    if (scenes.loadCount() != reportedLoad_ && scenes.activeIndex() >= 0) {
        reportedLoad_ = scenes.loadCount();
        engine.log().info("first frame of " + scenes.activeName() + " after " +
                          std::to_string(millisecondsSinceProcessStart()) + " ms");
    }
    if (!pacer_.uncapped()) return;
    const auto now = FramePacer::Clock::now();
    if (framesInSecond_ == 0 && secondStart_ == FramePacer::Clock::time_point{}) secondStart_ = now;
    ++framesInSecond_;
    if (now - secondStart_ >= std::chrono::seconds(1)) {
        // Divides by the time that really passed, which is usually a little over a second: 75
        // frames in 1.25 seconds are 60 fps. Adding 0.5 rounds to the nearest whole number.
        const double seconds = std::chrono::duration<double>(now - secondStart_).count();
        engine.log().info("Window: " + std::to_string(static_cast<int>(framesInSecond_ / seconds + 0.5)) +
                          " fps uncapped in " + scenes.activeName());
        framesInSecond_ = 0;
        secondStart_ = now;
    }
}

void SdlPlatform::sceneLoaded(Engine& engine) {
    if (Renderer* r = engine.service<Renderer>())
        if (auto* gl = r->backendAs<GlRenderBackend>()) gl->sceneLoaded();
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // The scene before is gone: the heap gives its freed pages back rather than keeping them for
    // the peak of the next scene.
    malloc_trim(0);
#endif
}

// Returns null if the window or the renderer cannot start. Both checks come before any service is
// added or changed, so a failure leaves the engine's services as they were. The engine owns the
// returned platform.
SdlPlatform* installSdlServices(Engine& engine, const SdlOptions& options) {
    std::shared_ptr<SdlWindow> window = SdlWindow::open(options.window, engine.log());
    if (!window) return nullptr;
    // The boot screen's backdrop right away: the renderer, its font and the first scene take as long
    // again as the window did, and the player sees a window that is already the game's.
    window->showColour(options.window.backdrop);
    engine.log().info(std::string("Window: ") +
                      (window->backdropPaintedByServer() ? "backdrop drawn" : "first picture") + " after " +
                      std::to_string(SdlPlatform::millisecondsSinceProcessStart()) + " ms");
    auto backend = std::make_unique<GlRenderBackend>(window, engine.log(), options.fontFiles);
    if (!backend->ready()) {
        engine.log().error("Window: the renderer could not start; no window run");
        return nullptr;
    }

    // Replacing a service would leave the engine's frame calling the old one: reuse what exists.
    SdlPlatform* platform = engine.service<SdlPlatform>();
    if (!platform) platform = &engine.addService(std::make_unique<SdlPlatform>(window, options.uncapped));
    auto source = std::make_unique<SdlInputSource>(window, options.phoneEmulation);
    if (Input* in = engine.service<Input>()) in->setSource(std::move(source));
    else engine.addService(std::make_unique<Input>(engine, std::move(source)));
    ui(engine);
    gui(engine);
    physics(engine);
    resources(engine);
    renderSettings(engine);
    renderer(engine).setBackend(std::move(backend));
    if (options.sound) audio(engine).setBackend(std::make_unique<SdlAudioBackend>(engine.log()));
    else audio(engine);
    // The app learns the real size now, before the first beginFrame(), so code that runs earlier
    // can already rely on it.
    const glm::ivec2 size = window->drawableSize();
    engine.app().setScreenSize(size.x, size.y);
    return platform;
}

// A negative maxFrames means no limit, and 0 runs nothing. Quitting is checked between frames, so
// the frame that asks for it is completed, counted and passed to afterFrame.
int runSdlFrames(Engine& engine, SdlPlatform& platform, int maxFrames, const std::function<void(Engine&)>& afterFrame) {
    int frames = 0;
    while (!engine.app().quitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        engine.step(platform.waitForNextFrame(engine));
        ++frames;
        if (afterFrame) afterFrame(engine);
    }
    return frames;
}

}  // namespace eng
