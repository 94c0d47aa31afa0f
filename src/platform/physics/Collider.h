#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace eng {

class PhysicsWorld;
struct ColliderRecord;

// A box volume on a scene object, in the object's own frame: it moves, turns and scales with the
// object. A solid collider reports contacts, a trigger reports entry and exit; either way one of the
// two objects needs a Rigidbody. The collider is in the world while its object is active and it is
// enabled.
class Collider : public Component {
public:
    ~Collider() override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;

    bool ticks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

}  // namespace eng
