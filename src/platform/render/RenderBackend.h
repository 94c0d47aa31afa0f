#pragma once
#include <string>

namespace eng {

class Engine;

// A picture of the screen asked for during a frame, taken after that frame is drawn.
struct ScreenshotRequest {
    std::string path;
    int superSize = 1;  // the picture is this many times the screen in each direction
    int width = 0;      // pixels of the picture
    int height = 0;
    int frame = 0;
};

// Where frames are drawn: the window's GL renderer, or nothing (headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawFrame(Engine& engine) = 0;
    // Writes the last drawn frame as a PNG; false (and the reason in the log) when it cannot.
    virtual bool capture(Engine& engine, const ScreenshotRequest& request) = 0;
};

}  // namespace eng
