/*
 * Places objects in a tree by storing each position, rotation and scale relative to the parent.
 * World values are computed on demand by walking up the parents, and the world setters convert
 * back to local values before storing them. SetParent relinks the tree, can restore the world
 * pose, and then tells the owning object, which refreshes its active state.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/GameObject.h"

namespace eng {

namespace {
// fmod keeps the sign, so -30 stays -30 and becomes 330, while 725 becomes 5. The last test is for
// tiny negative angles, where adding 360 rounds to exactly 360.
float wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
// eulerFromQuat relies on this same order.
glm::quat Transform::quatFromEuler(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::eulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so r(i, j) is m[j][i].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int i, int j) { return m[j][i]; };
    // In this order r(1, 2) is -sin(x). Rounding can push it slightly past 1, where asin would
    // give NaN.
    const float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The other two angles come from terms multiplied by cos(x), which nears 0 here and would
    // leave atan2 with noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

// A point is scaled first, then rotated, then moved, as in TransformPoint.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so it is inexact
// under a rotated child of an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned by the rotation but not scaled, so it keeps its length in world
    // units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDeg, Space space) {
    const glm::quat q = quatFromEuler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation is
    // kept.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH looks along +z, as every object here does.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first. Under an unrotated root at x = 4 with
// scale 2, world x = 10 gives (10 - 4) / 2 = 3.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before relinking, because both values are computed through the current parent.
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    ++version_;
    if (parent_) parent_->children_.push_back(this);
    // Position and rotation are restored but scale is not, so the object's world size can change
    // with the new parent. Without the flag, the local values stay and the world pose follows the
    // parent.
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
    }
    // Comes last because it can run component hooks, which should find the new links and pose in
    // place.
    owner_->onParentChanged();
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Looks at direct children, not deeper levels; the first match in child order wins.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace eng
