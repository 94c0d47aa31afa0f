#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"

namespace eng {

RenderSettings& renderSettings(Engine& engine) {
    if (auto* s = engine.service<RenderSettings>()) return *s;
    return engine.addService(std::make_unique<RenderSettings>());
}

}  // namespace eng
