#include "platform/services/AssetFolder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/engine/Engine.h"

namespace eng {

std::optional<std::string> AssetFolder::read(const std::string& fileName, std::string& why) const {
    const std::filesystem::path name(fileName);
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
    if (size > kMaxAssetBytes) {
        why = file.string() + " is too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        why = file.string() + " cannot be read";
        return std::nullopt;
    }
    return bytes.str();
}

std::filesystem::path AssetFolder::defaultRoot() {
    if (const char* a = std::getenv("BIKERACE_ASSETS"); a && *a) return a;
    if (const char* s = std::getenv("BIKERACE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "assets";
    return "assets";
}

AssetFolder& assets(Engine& engine) {
    if (auto* a = engine.service<AssetFolder>()) return *a;
    return engine.addService(std::make_unique<AssetFolder>(AssetFolder::defaultRoot()));
}

}  // namespace eng
