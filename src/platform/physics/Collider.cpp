/*
 * Puts a collider into the physics world on enable and takes it out on disable, destroy or
 * destruction, whichever comes first.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

void Collider::OnEnable() { physics(engine()).add(*this); }

void Collider::OnDisable() {
    if (world_) world_->remove(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->remove(*this);
}

}  // namespace eng
