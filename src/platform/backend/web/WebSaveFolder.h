#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The save folder lives in the page's memory and is mirrored to the browser's storage. After every
// frame this looks at what is in the folder (names, sizes, change times) and, when anything changed
// (a save, an analytics line, a damaged file set aside), asks for the mirror to be written, so every
// save of the game reaches the browser's storage in the frame it was made.
class WebSaveFolder {
public:
    explicit WebSaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // True when the folder differs from the last look (always, at the first).
    bool changed();
    // changed(), and if so the mirror is written.
    void afterFrame();

private:
    std::filesystem::path folder_;
    std::string last_;
    bool looked_ = false;
};

}  // namespace eng
