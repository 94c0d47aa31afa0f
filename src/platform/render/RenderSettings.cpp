/*
 * Works out the depth at which fog swallows everything, and hands out the engine's one settings
 * object, reset whenever the scene load count has changed.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

namespace eng {

float RenderSettings::fogHidesBeyond() const {
    // Written as !(x > 0) so that a NaN density also counts as no fog. With the default density
    // 0.01 the result is 2.354 / 0.01, about 235.
    if (!fog || !(fogDensity > 0.0f)) return std::numeric_limits<float>::infinity();
    // exp(-x^2) = 1/255 at x = sqrt(ln 255).
    return std::sqrt(std::log(255.0f)) / fogDensity;
}

RenderSettings& renderSettings(Engine& engine) {
    RenderSettings* s = engine.service<RenderSettings>();
    if (!s) s = &engine.addService(std::make_unique<RenderSettings>());
    const int load = engine.scenes().loadCount();
    if (s->sceneLoad_ != load) {
        *s = RenderSettings{};
        // The reset above also puts sceneLoad_ back to 0, so the stamp has to come after it.
        s->sceneLoad_ = load;
    }
    return *s;
}

}  // namespace eng
