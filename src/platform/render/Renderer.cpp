/*
 * Draws each frame through a replaceable backend, then works off the screenshots asked for since
 * the last one. Requests only gather in pending_ until render() runs, so a picture shows a
 * finished frame. A refused request or a failed capture costs a log line and the remaining ones
 * still go ahead.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/HeadlessRenderBackend.h"

namespace eng {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>()) {}

// backend_ must never be null, because render() and backend() use it unchecked; passing nullptr
// therefore switches to headless drawing.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

void Renderer::CaptureScreenshot(const std::string& path, int superSize) { pending_.push_back({path, superSize}); }

void Renderer::render(Engine& engine) {
    backend_->drawFrame(engine);
    // Taken one by one: a request made while capturing waits for the next frame.
    std::vector<Pending> due;
    due.swap(pending_);
    const Application& app = engine.app();
    for (const Pending& p : due) {
        if (p.path.empty()) {
            engine.log().error("Screenshot refused: no file name given");
            continue;
        }
        // A factor of 0 becomes 1 and 20 becomes 8; at 8, a 1280 x 720 screen asks for 10240 x
        // 5760 pixels.
        const int factor = std::clamp(p.superSize, 1, kMaxSuperSize);
        if (factor != p.superSize)
            engine.log().warn("Screenshot size factor " + std::to_string(p.superSize) + " taken as " +
                              std::to_string(factor));
        const ScreenshotRequest r{p.path, factor, app.screenWidth() * factor, app.screenHeight() * factor,
                                  engine.time().frameCount()};
        if (!backend_->capture(engine, r)) engine.log().error("Screenshot " + r.path + " could not be written");
    }
}

Renderer& renderer(Engine& engine) {
    if (auto* r = engine.service<Renderer>()) return *r;
    return engine.addService(std::make_unique<Renderer>());
}

}  // namespace eng
