// Paints the game's icon with the game's own pictures (the menus' raised plate, the loading screen's
// rider on the first bicycle, the race's road) and writes it as <folder>/<size>.png for each size
// asked for. --maskable paints the home screen's kind instead, as <folder>/maskable-<size>.png: the
// sky and road fill the whole square, and the rider stays inside the middle circle that every
// launcher's mask keeps.   usage: bikerace-icon [--maskable] FOLDER SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stb_image_write.h>

#include "platform/engine/Engine.h"
#include "scenes/GameIcon.h"

namespace {

bool writePng(const std::filesystem::path& file, const scenes::IconPicture& icon) {
    const std::filesystem::path part = file.string() + ".part";
    if (!stbi_write_png(part.c_str(), icon.size, icon.size, 4, icon.rgba.data(), icon.size * 4)) return false;
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    const int first = maskable ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--maskable] FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[first];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    eng::Engine engine;
    for (int i = first + 1; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "bikerace-icon: %s is not a size from 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::filesystem::path file = folder / ((maskable ? "maskable-" : "") + std::to_string(size) + ".png");
        if (!writePng(file, scenes::paintGameIcon(engine, size, maskable))) {
            std::fprintf(stderr, "bikerace-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
