#include "scenes/ScreenshotKey.h"

#include "game/tools/CaptureScreenshot.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/HeadlessRenderBackend.h"
#include "platform/render/Renderer.h"

namespace scenes {

void addScreenshotKey(eng::Engine& engine) {
    if (!engine.app().isDevelopmentRun()) return;
    if (eng::renderer(engine).backendAs<eng::HeadlessRenderBackend>()) return;
    // Screenshot-N.png at the screen's own size, in the data folder beside the saves (an installed
    // game started from the desktop's menu has no working folder of its own to write in).
    auto& shots = engine.CreateObject("ScreenshotCapture").AddComponent<game::CaptureScreenshot>();
    if (const auto* saves = engine.service<eng::PrefsStore>())
        shots.path = (saves->file().parent_path() / "screenshots").string();
}

}  // namespace scenes
