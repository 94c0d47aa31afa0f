#pragma once
#include "platform/engine/Engine.h"

namespace scenes {

// The game's build list: 0 boot, 1 main menu, 2 loading screen, 3 "Gameplay", then "Shop" (loaded
// by name). Scenes not written yet are left out; the demo scene stands in while the list is empty.
void registerBuildList(eng::Engine& engine);

// A small moving scene for a headless run with nothing else to show.
void buildDemo(eng::Engine& engine);

}  // namespace scenes
