#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The save folder lives in the page's memory and is mirrored to the browser's storage. After every
// frame this looks at what is in the folder (names and sizes) and at the preference store's count of
// saves and, when anything changed (a save, an analytics line, a damaged file set aside), asks for the
// mirror to be written, so every save of the game reaches the browser's storage in the frame it was
// made. The count matters: the page's file times count whole seconds, and a save of the same size
// in the same second would otherwise look like no change.
class WebSaveFolder {
public:
    explicit WebSaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // True when the folder or the count of saves differs from the last look (always, at the first).
    bool changed(uint64_t saves);
    // changed(), and if so the mirror is written.
    void afterFrame(uint64_t saves);

private:
    std::filesystem::path folder_;
    std::string last_;
    uint64_t saves_ = 0;
    bool looked_ = false;
};

}  // namespace eng
