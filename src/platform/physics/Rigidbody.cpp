/*
 * Has the collision world, if there is one, refresh an object as its Rigidbody arrives or goes.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

void Rigidbody::Awake() {
    if (auto* world = engine().service<PhysicsWorld>()) world->refreshBody(gameObject(), nullptr);
}

void Rigidbody::OnDestroy() {
    // Passes itself as the one leaving; Awake passes null.
    if (auto* world = engine().service<PhysicsWorld>()) world->refreshBody(gameObject(), this);
}

}  // namespace eng
