#pragma once
#include <glm/vec3.hpp>

namespace eng {

class Collider;
class GameObject;

// The nearest thing a ray ran into.
struct RaycastHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace eng
