/*
 * Copies the pixels into top-row-first order with opaque alpha, encodes them to a temporary file
 * beside the target and renames that into place. Each failure it detects is logged and returns
 * false, after removing the temporary file if encoding or renaming failed.
 */
#include "platform/backend/sdl/PngWriter.h"

#include <filesystem>
#include <system_error>

#include <stb_image_write.h>

#include "platform/engine/Log.h"

namespace eng {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp,
              Log& log) {
    const size_t row = static_cast<size_t>(width) * 4;
    // The sizes are tested first because a negative width turns row into a huge unsigned number.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<size_t>(height)) {
        log.error("Screenshot " + path + ": no picture to write");
        return false;
    }
    std::vector<uint8_t> out(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3 and bottomUp set, y = 0 reads row 2 and y = 2 reads row 0.
        const uint8_t* src = rgba.data() + row * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        uint8_t* dst = out.data() + row * static_cast<size_t>(y);
        std::copy(src, src + row, dst);
        for (size_t i = 3; i < row; i += 4) dst[i] = 255;
    }
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec)) {
        log.error("Screenshot " + path + ": folder " + target.parent_path().string() + " does not exist");
        return false;
    }
    const fs::path temp = target.string() + ".part";
    if (!stbi_write_png(temp.string().c_str(), width, height, 4, out.data(), static_cast<int>(row))) {
        log.error("Screenshot " + path + ": the file could not be written");
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // The message is taken before remove() overwrites ec.
        log.error("Screenshot " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
