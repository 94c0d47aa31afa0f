#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderBackend.h"

namespace eng {

// The render service: hands every frame to its backend after the late ticks, then takes the
// screenshots asked for during the frame.
class Renderer : public EngineSystem {
public:
    static constexpr int kMaxSuperSize = 8;

    // Without a backend, frames go to a HeadlessRenderBackend.
    explicit Renderer(std::unique_ptr<RenderBackend> backend = nullptr);

    // Asks for a PNG of the frame at superSize x the screen's resolution (clamped to
    // 1..kMaxSuperSize), taken once the frame is drawn. An empty path is refused with a log line.
    void CaptureScreenshot(const std::string& path, int superSize = 1);
    int pendingCaptures() const { return static_cast<int>(pending_.size()); }

    RenderBackend& backend() { return *backend_; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }
    void setBackend(std::unique_ptr<RenderBackend> backend);

    void render(Engine& engine) override;

private:
    std::unique_ptr<RenderBackend> backend_;
    struct Pending {
        std::string path;
        int superSize;
    };
    std::vector<Pending> pending_;
};

// The engine's render service, added (headless) if absent.
Renderer& renderer(Engine& engine);

}  // namespace eng
