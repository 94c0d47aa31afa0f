#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace scenes {

// The game's icon, painted with the game's own pictures (the menus' raised plate, the loading
// screen's rider on the first bicycle, the race's road): the desktop's icon files and the window's
// own icon are the same picture. A maskable one (a home screen's) fills the whole square, its rider
// inside the middle circle that every launcher's mask keeps.
struct IconPicture {
    int size = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
};

IconPicture paintGameIcon(eng::Engine& engine, int size, bool maskable = false);

}  // namespace scenes
