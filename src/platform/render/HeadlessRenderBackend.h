#pragma once
#include <vector>

#include "platform/render/RenderBackend.h"

namespace eng {

// Draws nothing and writes nothing: counts frames and keeps every screenshot request for tests.
class HeadlessRenderBackend : public RenderBackend {
public:
    void drawFrame(Engine&) override { ++frames_; }
    bool capture(Engine&, const ScreenshotRequest& request) override {
        captures_.push_back(request);
        return true;
    }

    int framesDrawn() const { return frames_; }
    const std::vector<ScreenshotRequest>& captures() const { return captures_; }

private:
    int frames_ = 0;
    std::vector<ScreenshotRequest> captures_;
};

}  // namespace eng
