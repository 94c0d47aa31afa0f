/*
 * Ages the trail, then extends it; points are laid in time order, so the oldest is at the front.
 */
#include "platform/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"

namespace eng {

void TrailRenderer::LateUpdate() {
    const float now = engine().time().time();
    while (!points_.empty() && now - points_.front().laidAt > time) points_.pop_front();
    // Expired points are dropped before this return, so a trail that stops emitting still fades
    // away.
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

}  // namespace eng
