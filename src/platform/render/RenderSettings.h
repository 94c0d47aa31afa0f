#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"

namespace eng {

class Engine;

// Scene-wide look: the skybox behind everything, fog, ambient light. Each scene has its own: the
// settings start from these defaults whenever a scene loads, so a look set by one scene (the
// race's fog) never carries over into the next.
class RenderSettings {
public:
    std::shared_ptr<Material> skybox;
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Fog thickens with the depth d in front of the eye: a surface keeps exp(-(d * fogDensity)^2)
    // of its own colour.
    float fogDensity = 0.01f;
    // The fog takes the colour of the sky at the horizon instead of fogColor, so that far scenery
    // fades into whatever sky the scene shows.
    bool fogFromSky = false;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // Deeper than this the fog leaves less of a surface's colour than a screen can show (under
    // 1/255): nothing there needs drawing. Infinite without fog.
    float fogHidesBeyond() const;

private:
    friend RenderSettings& renderSettings(Engine& engine);
    int sceneLoad_ = 0;  // the scene load these settings belong to (SceneManager::loadCount)
};

// The render settings of the scene loaded now: added if absent, and back to the defaults if they
// were made for an earlier scene load. Everything that reads or sets them goes through here.
RenderSettings& renderSettings(Engine& engine);

}  // namespace eng
