#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"

namespace eng {

class Engine;

// Scene-wide look: the skybox behind everything, fog, ambient light.
class RenderSettings {
public:
    std::shared_ptr<Material> skybox;
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

// The engine's render settings, added if absent.
RenderSettings& renderSettings(Engine& engine);

}  // namespace eng
