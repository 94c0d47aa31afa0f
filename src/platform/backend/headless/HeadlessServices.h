#pragma once
#include <memory>

namespace eng {

class Engine;
class InputSource;

// Everything a run without a window needs, in frame order: input (from the given source, or no
// device), the UI buttons and the immediate-mode GUI right after it, then the collision world, the
// resources and render settings, the renderer (draws nothing) and audio (records what would be
// heard). Services already present are kept; a given source replaces the input's.
void installHeadlessServices(Engine& engine, std::unique_ptr<InputSource> source = nullptr);

}  // namespace eng
