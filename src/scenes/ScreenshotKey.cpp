#include "scenes/ScreenshotKey.h"

#include "game/tools/CaptureScreenshot.h"
#include "platform/render/HeadlessRenderBackend.h"
#include "platform/render/Renderer.h"

namespace scenes {

void addScreenshotKey(eng::Engine& engine) {
    if (!engine.app().isDevelopmentRun()) return;
    if (eng::renderer(engine).backendAs<eng::HeadlessRenderBackend>()) return;
    // The defaults: Assets/Screenshots/Screenshot-N.png at the screen's own size.
    engine.CreateObject("ScreenshotCapture").AddComponent<game::CaptureScreenshot>();
}

}  // namespace scenes
