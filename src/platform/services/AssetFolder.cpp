/*
 * Reads the game's data files by plain name and decides which folder they come from. The choice
 * goes from the environment and the program's own path through choose(), which accepts a folder
 * only if its stamp matches. It yields a folder, a refusal text, or neither when nothing was
 * found. An AssetFolder built on an empty root is usable: read() then fails with a reason instead
 * of throwing.
 */
#include "platform/services/AssetFolder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/Engine.h"

// Where an installed game keeps its data, seen from its bin/ folder (the build files say).
#ifndef BIKERACE_DATA_FROM_BIN
#define BIKERACE_DATA_FROM_BIN "../share/bikerace"
#endif
// A build folder's program uses the source tree it was built from (the build files say which).
#ifndef BIKERACE_BUILD_FOLDER
#define BIKERACE_BUILD_FOLDER ""
#endif
#ifndef BIKERACE_SOURCE_ASSETS
#define BIKERACE_SOURCE_ASSETS ""
#endif

namespace eng {

std::optional<std::string> AssetFolder::read(const std::string& fileName, std::string& why) const {
    const std::filesystem::path name(fileName);
    if (root_.empty()) {
        why = fileName + " is missing: no data folder of the game was found beside it (name one with --assets or "
              "BIKERACE_ASSETS)";
        return std::nullopt;
    }
    // Keeps the lookup inside root_: "a/b" and "../x" have a parent path, while "." and ".." have
    // none and so are compared by themselves.
    if (fileName.empty() || name.has_parent_path() || fileName == "." || fileName == "..") {
        why = "\"" + fileName + "\" is not a file name";
        return std::nullopt;
    }
    const std::filesystem::path file = root_ / name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = file.string() + " is missing";
        return std::nullopt;
    }
    // Checked before the bytes are loaded, so an oversized file never fills memory; exactly
    // 1048576 bytes still passes.
    if (size > kMaxAssetBytes) {
        why = file.string() + " is too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file succeeds with an empty string: copying no characters marks the output stream
    // as failed, not this one.
    if (!in && !in.eof()) {
        why = file.string() + " cannot be read";
        return std::nullopt;
    }
    return bytes.str();
}

std::filesystem::path AssetFolder::defaultRoot() {
    if (const char* a = std::getenv("BIKERACE_ASSETS"); a && *a) return a;
    if (const char* s = std::getenv("BIKERACE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "assets";
    return {};
}

bool AssetFolder::isGameData(const std::filesystem::path& folder) {
    std::ifstream in(folder / kStampFile, std::ios::binary);
    std::string first;
    // The whole first line must match, so a carriage return before the newline makes it fail;
    // later lines are ignored.
    return in && std::getline(in, first) && first == kStamp;
}

namespace {

// True when `inner` is `outer` or lies inside it, once both are resolved.
bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    if (outer.empty()) return false;
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    if (ec) return false;
    const auto rel = a.lexically_relative(b);
    // Compares whole path components: against /b/build, /b/build/bin gives "bin" and the folder
    // itself ".", but /b/build2 gives "../build2" and is outside.
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

AssetFolder::Choice AssetFolder::choose(const std::filesystem::path& named,
                                        const std::optional<std::filesystem::path>& program, const Layout& layout) {
    Choice c;
    // A named folder settles the matter: if it is refused, no other place is tried, so a mistyped
    // path is reported rather than hidden.
    if (!named.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(named, ec))
            c.refused = "the data folder " + named.string() + " is not a folder";
        else if (!isGameData(named))
            c.refused = "the data folder " + named.string() + " is not the game's (it has no " + kStampFile +
                        " saying \"" + kStamp + "\")";
        else
            c.folder = named;
        return c;
    }
    if (!program) return c;
    const std::filesystem::path folder = program->parent_path();
    const std::filesystem::path installed = (folder / layout.installed).lexically_normal();
    // The emptiness test looks at the layout, since joining an empty path would leave the
    // program's own folder as the candidate.
    if (!layout.installed.empty() && isGameData(installed)) {
        c.folder = installed;
        return c;
    }
    if (within(folder, layout.buildFolder) && isGameData(layout.sourceAssets)) c.folder = layout.sourceAssets;
    return c;
}

std::optional<std::filesystem::path> AssetFolder::programFile() {
#ifdef __linux__
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
#endif
    return std::nullopt;
}

AssetFolder::Choice AssetFolder::forThisProgram(const std::filesystem::path& named) {
    // A folder from the environment counts as named, so a bad one is refused too.
    const std::filesystem::path given = named.empty() ? defaultRoot() : named;
    return choose(given, programFile(), {BIKERACE_DATA_FROM_BIN, BIKERACE_BUILD_FOLDER, BIKERACE_SOURCE_ASSETS});
}

// The first call without an installed folder fixes the root for later calls, taken from the
// environment with no stamp check; a folder picked by choose() has to be installed before that.
AssetFolder& assets(Engine& engine) {
    if (auto* a = engine.service<AssetFolder>()) return *a;
    return engine.addService(std::make_unique<AssetFolder>(AssetFolder::defaultRoot()));
}

}  // namespace eng
