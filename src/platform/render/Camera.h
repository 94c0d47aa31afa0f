#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace eng {

class Engine;

// A view into the scene from its object's transform, looking along the object's forward (+z).
// Final: the window's renderer finds cameras by their exact type.
class Camera final : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor };

    float fov = 60.0f;  // vertical, degrees
    float near = 0.3f;
    float far = 1000.0f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::Skybox;
    // On a screen narrower than this (width / height; 0: none), the view keeps that screen's width
    // and grows in height instead: a menu's model stays beside its texts on a tablet's 4:3.
    float keepWidthOf = 0.0f;
    // Cameras draw in ascending order; the last one drawn is on top.
    int depth = 0;

    // The camera the game treats as its view: the first active one tagged "MainCamera", else the
    // first active camera; nullptr when there is none.
    static Camera* main(const Engine& engine);

    // Perspective projection for a screen of the given aspect (width / height), in the engine's
    // frame (+z forward); the backend converts to its own conventions.
    glm::mat4 projection(float aspect) const;
    glm::mat4 view() const;
};

}  // namespace eng
