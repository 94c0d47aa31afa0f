#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// The save folder lives in the page's memory and is mirrored to the browser's storage. After every
// frame this looks at what is in the folder (the names and sizes of everything under it, the kept
// races in replays/ too) and at the preference store's count of saves and, when anything changed (a
// save, a kept race, an analytics line, a damaged file set aside), asks for the mirror to be
// written, so every save of the game reaches the browser's storage in the frame it was made. The
// count matters: the page's file times count whole seconds, and a save of the same size in the
// same second would otherwise look like no change.
class WebSaveFolder {
public:
    explicit WebSaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // True when the folder or the count of saves differs from the last look (always, at the first).
    bool changed(uint64_t saves) {
        std::string now = look(folder_);
        const bool differs = !looked_ || now != last_ || saves != saves_;
        looked_ = true;
        last_ = std::move(now);
        saves_ = saves;
        return differs;
    }
    // changed(), and if so the mirror is written.
    void afterFrame(uint64_t saves);

    // A line for every file and folder under `folder`: its path there, size and time. Links are
    // listed, never followed, so a link to a folder above cannot make the look endless.
    static std::string look(const std::filesystem::path& folder) {
        std::string lines;
        std::error_code ec;
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end;
             it.increment(ec)) {
            struct stat st {};
            if (::lstat(it->path().c_str(), &st) != 0) continue;
            lines += it->path().lexically_relative(folder).string() + '\t' + std::to_string(st.st_size) + '\t' +
                     std::to_string(st.st_mtim.tv_sec) + '\n';
        }
        return lines;
    }

private:
    std::filesystem::path folder_;
    std::string last_;
    uint64_t saves_ = 0;
    bool looked_ = false;
};

}  // namespace eng
