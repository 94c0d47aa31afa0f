/*
 * Reads small data files by plain name from one root folder and finds where that folder may be.
 * read() checks the name, then the size, then the contents, and a failure at any step fills `why`
 * and returns nothing. A root can come from the environment through defaultRoot(), or from the
 * executable's own place, where ofThisProgram() passes the result of programFile() to
 * besideProgram(). assets() registers a folder with the default root only when the engine has
 * none.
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

namespace eng {

std::optional<std::string> AssetFolder::read(const std::string& fileName, std::string& why) const {
    const std::filesystem::path name(fileName);
    // "ads/x.json" and "/x" have a parent path and are refused; "." and ".." have none, so they
    // are compared by name.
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
    // The limit is 1 << 20 = 1048576 bytes, and a file of exactly that size still passes. Checking
    // before the read keeps a huge file out of memory.
    if (size > kMaxAssetBytes) {
        why = file.string() + " is too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Copying an empty buffer sets the fail bit on `bytes`, not on `in`, so an empty file comes
    // back as an empty string, not as an error.
    if (!in && !in.eof()) {
        why = file.string() + " cannot be read";
        return std::nullopt;
    }
    return bytes.str();
}

std::filesystem::path AssetFolder::defaultRoot() {
    // A variable that is set but empty counts as not set.
    if (const char* a = std::getenv("BIKERACE_ASSETS"); a && *a) return a;
    if (const char* s = std::getenv("BIKERACE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "assets";
    return "assets";
}

std::optional<std::filesystem::path> AssetFolder::besideProgram(const std::filesystem::path& program,
                                                                const std::filesystem::path& installed) {
    // The installed layout wins when both exist: /opt/g/bin/bikerace with ../share/bikerace gives
    // /opt/g/share/bikerace once normalised, while /src/build/bikerace falls back to /src/assets.
    const std::filesystem::path folder = program.parent_path();
    std::error_code ec;
    for (const std::filesystem::path& data : {folder / installed, folder.parent_path() / "assets"})
        if (std::filesystem::is_directory(data, ec)) return data.lexically_normal();
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetFolder::programFile() {
#ifdef __linux__
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
#endif
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetFolder::ofThisProgram() {
    const auto program = programFile();
    return program ? besideProgram(*program, BIKERACE_DATA_FROM_BIN) : std::nullopt;
}

AssetFolder& assets(Engine& engine) {
    if (auto* a = engine.service<AssetFolder>()) return *a;
    return engine.addService(std::make_unique<AssetFolder>(AssetFolder::defaultRoot()));
}

}  // namespace eng
