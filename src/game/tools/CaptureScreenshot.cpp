/*
 * Turns a key press into a numbered PNG request to the renderer and reports the outcome one update
 * later. Start settles the folder and base name and builds the hidden notice. Update remembers the
 * requested file in asked_, and its next call looks for that file on disk, which decides between
 * the success and failure wording.
 */
#include "game/tools/CaptureScreenshot.h"

#include <filesystem>

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void CaptureScreenshot::Start() {
    if (path.empty()) path = kDefaultFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) engine().log().error("screenshots: cannot create the folder " + path + ": " + ec.message());
    }
    // Cuts from the last dot only, so "Shot.v2.png" becomes "Shot.v2", but "Shot.v2" becomes
    // "Shot".
    if (const size_t dot = fileName.rfind('.'); dot != std::string::npos) fileName.erase(dot);
    makeNotice();
}

std::string CaptureScreenshot::candidate() const {
    return path + "/" + fileName + "-" + std::to_string(fileNo) + ".png";
}

// Counts on from fileNo rather than from 0: with numbers 0 and 1 taken, it returns number 2. A
// failing lookup counts as not existing, which ends the loop without throwing.
std::string CaptureScreenshot::nextName() {
    std::error_code ec;
    while (std::filesystem::exists(candidate(), ec)) ++fileNo;
    return candidate();
}

// Made with the scene, hidden: a race creates no objects while it runs.
void CaptureScreenshot::makeNotice() {
    eng::GameObject& root = engine().CreateObject("ScreenshotNotice");
    root.setLayer(5);
    root.AddComponent<eng::Canvas>();
    // Above the rider, clear of the HUD along the top and the keys shown in a first race.
    eng::GameObject& plate = engine().CreateObject("ScreenshotNoticePlate", &root);
    plate.setLayer(5);
    plate.transform().setLocalPosition(glm::vec3(0.0f, 95.0f, 0.0f));
    auto& back = plate.AddComponent<eng::Image>();
    back.size = {640.0f, 48.0f};
    back.color = glm::vec4(0.08f, 0.09f, 0.12f, 0.85f);
    eng::GameObject& line = engine().CreateObject("ScreenshotNoticeText", &plate);
    line.setLayer(5);
    auto& t = line.AddComponent<eng::Text>();
    t.size = {620.0f, 44.0f};
    t.fontSize = 28;
    t.color = glm::vec4(1.0f, 0.84f, 0.2f, 1.0f);
    noticeText_.reset(&t);
    notice_.reset(&root);
    root.SetActive(false);
}

void CaptureScreenshot::notice(const std::string& words) {
    if (!notice_) return;
    notice_->SetActive(true);
    if (eng::Text* t = noticeText_.get()) t->text = words;
    noticeLeft_ = kNoticeSeconds;
}

void CaptureScreenshot::tellSaved() {
    std::error_code ec;
    const std::filesystem::path file(asked_);
    // Cleared before either outcome, so each request is reported once.
    asked_.clear();
    if (!std::filesystem::is_regular_file(file, ec)) {
        notice("Screenshot could not be saved");  // the renderer's log line says why
        return;
    }
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    engine().log().info("Screenshot saved: " + (ec ? file : whole).string());
    notice("Screenshot saved: " + file.filename().string());
}

void CaptureScreenshot::Update() {
    // Must come before the key check, which may overwrite asked_ with a new request.
    if (!asked_.empty()) tellSaved();
    if (noticeLeft_ > 0.0f) {
        noticeLeft_ -= engine().time().unscaledDeltaTime();
        if (noticeLeft_ <= 0.0f && notice_) notice_->SetActive(false);
    }
    if (!eng::input(engine()).GetKeyDown(eng::KeyCode::K)) return;
    asked_ = nextName();
    eng::renderer(engine()).CaptureScreenshot(asked_, static_cast<int>(quality));
    // Steps past the requested number at once, so a later press cannot pick it again even if no
    // file has appeared.
    ++fileNo;
}

}  // namespace game
