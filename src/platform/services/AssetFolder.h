#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace eng {

class Engine;

// The game's data files (the ad configuration and the like), read by name from one folder.
class AssetFolder {
public:
    // Anything larger is not one of the game's data files.
    static constexpr std::size_t kMaxAssetBytes = 1u << 20;

    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The file's bytes, or nothing with the reason in `why`: missing, unreadable, too large, or a
    // name that is not a plain file name of this folder.
    std::optional<std::string> read(const std::string& fileName, std::string& why) const;
    // True the first time it is asked for a key: a report that would repeat is written once a run.
    bool firstReport(const std::string& key) { return reported_.insert(key).second; }

    // $BIKERACE_ASSETS, else $BIKERACE_SOURCE_DIR/assets, else ./assets.
    static std::filesystem::path defaultRoot();
    // The data that goes with the program at `program`: `installed` (relative to the program's
    // folder: bin/ -> share/bikerace/) for an installed game, else the assets folder beside the
    // build folder holding it (build/bikerace -> assets/). Nothing when neither folder is there.
    static std::optional<std::filesystem::path> besideProgram(const std::filesystem::path& program,
                                                              const std::filesystem::path& installed);
    // Where this program's own file is (Linux's /proc/self/exe); nothing where the system won't say.
    static std::optional<std::filesystem::path> programFile();
    // besideProgram() for this program with the installed layout it was built for.
    static std::optional<std::filesystem::path> ofThisProgram();

private:
    std::filesystem::path root_;
    std::set<std::string> reported_;
};

// The asset folder of this run; the default one when none is installed.
AssetFolder& assets(Engine& engine);

}  // namespace eng
