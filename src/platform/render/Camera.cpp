/*
 * Chooses the main camera and turns a camera's settings and transform into left-handed matrices,
 * clamping unusable settings on the way without changing the fields.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace eng {

Camera* Camera::main(const Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

glm::mat4 Camera::projection(float aspect) const {
    float fovY = glm::radians(std::clamp(fov, 1.0f, 179.0f));
    // The width seen follows tan(fovY / 2) * aspect, so that tangent is scaled by keepWidthOf /
    // aspect: 60 degrees with 16:9 kept becomes about 75 on a 4:3 screen.
    if (keepWidthOf > 0.0f && aspect > 0.0f && aspect < keepWidthOf)
        fovY = std::min(2.0f * std::atan(std::tan(0.5f * fovY) * keepWidthOf / aspect), glm::radians(179.0f));
    const float nearZ = std::max(near, 1e-4f);
    const float farZ = std::max(far, nearZ * 1.001f);
    return glm::perspectiveLH(fovY, std::max(aspect, 1e-4f), nearZ, farZ);
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

}  // namespace eng
