#pragma once
#include <deque>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace eng {

// A ribbon left behind the moving object: while emitting, the object's path is sampled at every late
// tick; each point fades out `time` seconds of game time after it was laid.
class TrailRenderer : public Component {
public:
    struct Point {
        glm::vec3 position;
        float laidAt;
    };

    bool emitting = true;
    float time = 0.5f;  // seconds a point stays
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    glm::vec4 color{1.0f};
    std::shared_ptr<Material> material;

    const std::deque<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

    void LateUpdate() override;
    void OnDisable() override { points_.clear(); }

private:
    std::deque<Point> points_;
};

}  // namespace eng
