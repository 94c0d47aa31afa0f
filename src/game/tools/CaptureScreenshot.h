#pragma once
#include <string>

#include "platform/engine/Engine.h"

namespace game {

// A development aid: every press of K saves a picture of the screen as
// <path>/<fileName>-<number>.png, never over an existing file.
class CaptureScreenshot : public eng::Component {
public:
    // How many times larger than the screen the picture is, in each direction.
    enum class SCQuality { LOW = 1, MEDIUM = 2, GOOD = 3, HIGH = 4, FANTASTIC = 5 };

    static constexpr const char* kDefaultFolder = "Assets/Screenshots";

    SCQuality quality = SCQuality::LOW;
    std::string path;
    std::string fileName = "Screenshot";

    void Start() override;
    void Update() override;

private:
    std::string candidate() const;
    // The first candidate no file has taken yet.
    std::string nextName();
    int fileNo = 0;
};

}  // namespace game
