#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace game {

// Every press of K saves a picture of the screen as <path>/<fileName>-<number>.png, never over an
// existing file. From the next frame (so that it is not in the picture) a short notice at the top
// of the screen names the file, and the log has the whole path.
class CaptureScreenshot : public eng::Component {
public:
    // How many times larger than the screen the picture is, in each direction.
    enum class SCQuality { LOW = 1, MEDIUM = 2, GOOD = 3, HIGH = 4, FANTASTIC = 5 };

    static constexpr const char* kDefaultFolder = "Assets/Screenshots";
    static constexpr float kNoticeSeconds = 2.5f;  // real seconds: a paused race shows it too

    SCQuality quality = SCQuality::LOW;
    std::string path;
    std::string fileName = "Screenshot";

    void Start() override;
    void Update() override;

private:
    std::string candidate() const;
    // The first candidate no file has taken yet.
    std::string nextName();
    void tellSaved();
    void makeNotice();
    void notice(const std::string& words);
    int fileNo = 0;
    std::string asked_;  // the picture asked for in the last frame
    eng::Ref<eng::GameObject> notice_;
    eng::Ref<eng::Text> noticeText_;
    float noticeLeft_ = 0.0f;
};

}  // namespace game
