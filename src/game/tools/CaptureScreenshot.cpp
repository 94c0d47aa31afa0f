/*
 * Prepares the folder and base name once at start, then on each key press counts upwards from the
 * last number to a free file name.
 */
#include "game/tools/CaptureScreenshot.h"

#include <filesystem>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace game {

void CaptureScreenshot::Start() {
    if (path.empty()) path = kDefaultFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) engine().log().error("screenshots: cannot create the folder " + path + ": " + ec.message());
    }
    // The extension is added later, so "shot.png" becomes "shot"; a dotted name such as "run.2"
    // also loses its tail.
    if (const size_t dot = fileName.rfind('.'); dot != std::string::npos) fileName.erase(dot);
}

std::string CaptureScreenshot::candidate() const {
    return path + "/" + fileName + "-" + std::to_string(fileNo) + ".png";
}

std::string CaptureScreenshot::nextName() {
    std::error_code ec;
    while (std::filesystem::exists(candidate(), ec)) ++fileNo;
    return candidate();
}

void CaptureScreenshot::Update() {
    if (!eng::input(engine()).GetKeyDown(eng::KeyCode::K)) return;
    eng::renderer(engine()).CaptureScreenshot(nextName(), static_cast<int>(quality));
    // Steps past the number just used without relying on that file already being on disk.
    ++fileNo;
}

}  // namespace game
