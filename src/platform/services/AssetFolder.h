#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace eng {

class Engine;

// The game's data files (the ad configuration and the like), read by name from one folder. A folder
// is the game's when it holds the stamp file; a run may also have none (its root is empty), and
// then every file reads as missing, with a word on where the data is looked for.
class AssetFolder {
public:
    // Anything larger is not one of the game's data files.
    static constexpr std::size_t kMaxAssetBytes = 1u << 20;
    // The file every data folder of the game holds, and its first line.
    static constexpr const char* kStampFile = "bikerace-data.stamp";
    static constexpr const char* kStamp = "bikerace data 1";

    // Where the data of the program's build and install are (the build files say).
    struct Layout {
        std::filesystem::path installed;     // relative to the program's folder: bin/ -> share/bikerace/
        std::filesystem::path buildFolder;   // the build folder the program was built in
        std::filesystem::path sourceAssets;  // the assets of the source tree it was built from
    };
    // This run's data folder, or the reason a named one is refused.
    struct Choice {
        std::filesystem::path folder;  // empty: none was found
        std::string refused;
    };

    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The file's bytes, or nothing with the reason in `why`: missing, unreadable, too large, or a
    // name that is not a plain file name of this folder.
    std::optional<std::string> read(const std::string& fileName, std::string& why) const;
    // True the first time it is asked for a key: a report that would repeat is written once a run.
    bool firstReport(const std::string& key) { return reported_.insert(key).second; }

    // $BIKERACE_ASSETS, else $BIKERACE_SOURCE_DIR/assets, else none (empty).
    static std::filesystem::path defaultRoot();
    // True when the folder holds the game's stamp.
    static bool isGameData(const std::filesystem::path& folder);
    // The data folder for the program at `program`: the one named (--assets, else $BIKERACE_ASSETS,
    // else $BIKERACE_SOURCE_DIR/assets), refused when it is not the game's; else the one its install
    // put beside it; else, for a program inside the build folder it was built in, the source tree's.
    // A copied program finds none: it reads no folder it was not given.
    static Choice choose(const std::filesystem::path& named, const std::optional<std::filesystem::path>& program,
                         const Layout& layout);
    // Where this program's own file is (Linux's /proc/self/exe); nothing where the system won't say.
    static std::optional<std::filesystem::path> programFile();
    // choose() for this program, with the environment and the layout it was built for.
    static Choice forThisProgram(const std::filesystem::path& named);

private:
    std::filesystem::path root_;
    std::set<std::string> reported_;
};

// The asset folder of this run; the default one when none is installed.
AssetFolder& assets(Engine& engine);

}  // namespace eng
