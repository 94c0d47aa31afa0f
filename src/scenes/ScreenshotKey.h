#pragma once
#include "platform/engine/Engine.h"

namespace scenes {

// The K key's screenshots, a development aid: every scene of a development run that draws
// pictures (a desktop window, not a headless run or the phone) gets an object that saves them.
void addScreenshotKey(eng::Engine& engine);

}  // namespace scenes
