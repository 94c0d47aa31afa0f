#pragma once
#include "platform/engine/Engine.h"

namespace scenes {

// Build index 3, "Gameplay": one race. The level and bicycle come from "EnvNumber" and "CycleCount".
void buildGameplay(eng::Engine& engine);

}  // namespace scenes
