#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/FramePacer.h"
#include "platform/backend/sdl/ImGuiLayer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/EngineSystem.h"

namespace eng {

class Engine;

struct SdlOptions {
    WindowOptions window;
    // The mouse is a finger and the arrow keys / a pad's stick tilt the phone.
    bool phoneEmulation = false;
    // Frames as fast as they come, for measurements; otherwise paced to the target frame rate.
    bool uncapped = false;
    // False: no mixer is opened (sounds are still recorded by the null backend).
    bool sound = true;
    std::vector<std::string> fontFiles = ImGuiLayer::defaultFontFiles();
};

// The window's part of every frame: first the window's events are drained (input, closing, focus,
// resizing: the screen size the game reads follows the window), last the finished picture is shown.
class SdlPlatform : public EngineSystem {
public:
    SdlPlatform(std::shared_ptr<SdlWindow> window, bool uncapped);

    SdlWindow& window() const { return *window_; }
    const std::shared_ptr<SdlWindow>& sharedWindow() const { return window_; }
    FramePacer& pacer() { return pacer_; }

    // Waits for the next frame's slot at the game's target frame rate; the real seconds since the
    // previous frame, ready for Engine::step.
    double waitForNextFrame(Engine& engine);
    // The window lost the focus since the last call (the game pauses a running race on it).
    bool takeFocusLost() { return window_->takeFocusLost(); }
    void onFocusChanged(std::function<void(bool focused)> fn) { window_->onFocusChanged(std::move(fn)); }

    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // Milliseconds from the start of this process (as the system counts it) to now; -1 if unknown.
    static long millisecondsSinceProcessStart();

private:
    // After the picture is shown: the first frame of each scene load is logged with its time since
    // launch ("first frame of MainMenu after 212 ms"); uncapped, the frames of each whole second
    // are logged too ("Window: 280 fps uncapped in Gameplay"), for measurements.
    void reportFrame(Engine& engine);

    std::shared_ptr<SdlWindow> window_;
    FramePacer pacer_;
    int reportedLoad_ = -1;
    int framesInSecond_ = 0;
    FramePacer::Clock::time_point secondStart_{};
};

// Opens the window and sets up everything a windowed run needs, in frame order: the window's own
// system, input from the window, the UI buttons and the immediate-mode GUI, the collision world,
// resources and render settings, the GL renderer and the mixer. Services already present are kept
// and given the window's backends. Returns nullptr (and logs why) when no window can be opened; the
// engine is then left as it was.
SdlPlatform* installSdlServices(Engine& engine, const SdlOptions& options = {});

// Runs paced frames until the game quits, the window is closed or maxFrames frames ran (-1: no
// limit). afterFrame, when given, runs after every frame. Returns the number of frames run.
int runSdlFrames(Engine& engine, SdlPlatform& platform, int maxFrames = -1,
                 const std::function<void(Engine&)>& afterFrame = {});

}  // namespace eng
