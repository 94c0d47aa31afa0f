#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/sdl/GlFillCounter.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/backend/sdl/GlSceneRenderer.h"
#include "platform/backend/sdl/GlTarget.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/ImGuiLayer.h"
#include "platform/backend/sdl/UiPainter.h"
#include "platform/render/RenderBackend.h"

namespace eng {

class Log;
class SdlWindow;

// The window's renderer: the 3D scene of every camera, the motion blur of the camera on top, then
// the screen UI and the immediate-mode GUI buttons, all into the window's back buffer; and PNG
// pictures of that frame, at screen size or larger.
//
// The GUI buttons drawn are those of the latest GUI pass, which ran in the previous frame (the GUI
// runs after drawing), so they show one frame late; a scene load drops them for its first frame.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend(std::shared_ptr<SdlWindow> window, Log& log,
                    const std::vector<std::string>& fontFiles = ImGuiLayer::defaultFontFiles());
    ~GlRenderBackend() override;

    void drawFrame(Engine& engine) override;
    bool capture(Engine& engine, const ScreenshotRequest& request) override;

    // Called when a scene was just loaded: the old scene's GUI buttons are not shown again.
    // A new scene stands: the GL copies of the one before are let go now, before the new scene's
    // own are uploaded, so the two never share the memory.
    void sceneLoaded();
    int framesDrawn() const { return frames_; }
    // Meshes and triangles of the latest scene picture.
    const GlSceneRenderer::Stats& sceneStats() const { return scene_.stats(); }
    // Ready to draw: the mesh programs built (the others are built when first needed).
    bool ready() const { return scene_.ready(); }

    // Drawn after the UI each frame (overlays such as the desktop adverts), into ImGui's lists.
    void addOverlay(std::function<void(ImDrawList&, glm::ivec2 screen)> overlay) { overlays_.push_back(std::move(overlay)); }

private:
    // The scene, blurred when a camera asks for it, into the framebuffer `output` of `size` pixels.
    void drawScene(Engine& engine, glm::ivec2 size, bool allowBlur, GLuint output);
    void blit(GLuint texture, float alpha, glm::vec2 smear);
    bool blurWanted(Engine& engine, float& amount, bool& extra);
    void paintUi(Engine& engine, glm::ivec2 screen);
    bool readPixels(glm::ivec2 size, std::vector<uint8_t>& out) const;
    // With BIKERACE_DRAW_STATS set, every kReportEvery frames a log line of what the frame cost:
    // the scene's draws and triangles and, where the driver counts them, the pixels written and the
    // fragments shaded by the scene and by the UI (GlFillCounter). With BIKERACE_DRAW_STATS=census,
    // the frame after each report also logs the scene's fill by part, the kCensusParts largest.
    bool reportDue();
    void report(glm::ivec2 size);

    std::shared_ptr<SdlWindow> window_;
    Log& log_;
    GlTextureCache textures_;
    GlMeshCache meshes_;
    GlSceneRenderer scene_;
    ImGuiLayer imgui_;
    UiPainter painter_;
    GlProgram blit_;
    GLuint emptyVao_ = 0;
    std::unique_ptr<GlTarget> history_;  // the previous picture, for the motion blur; made when first needed
    bool historyValid_ = false;
    bool skipGuiButtons_ = false;
    int frames_ = 0;
    int framesInScene_ = 0;  // frames drawn since the scene was loaded
    uint32_t lastTicks_ = 0;
    std::vector<std::function<void(ImDrawList&, glm::ivec2)>> overlays_;
    static constexpr int kReportEvery = 120;
    bool reporting_ = false;
    bool censusing_ = false;
    static constexpr size_t kCensusParts = 16;
    int framesToReport_ = 0;
    std::unique_ptr<GlFillCounter> fill_;  // made by the first report
};

}  // namespace eng
