/*
 * Stretches an object over the screen space outside the reference layout, starting from remembered
 * unfitted values so that repeated calls do not add up.
 */
#include "platform/ui/ScreenEdges.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIElement.h"

namespace eng {

void ScreenEdges::fit() {
    Transform& t = transform();
    const UIElement* element = gameObject().GetComponent<UIElement>();
    if (!element) return;
    // A value that differs from the last fitted one was set elsewhere, so it becomes the new base.
    if (!builtAt_ || glm::vec2(t.localPosition()) != fittedAt_) builtAt_ = glm::vec2(t.localPosition());
    if (!builtSize_ || element->size != fittedSize_) builtSize_ = element->size;
    // Reference pixels of the screen beyond the canvas's layout, on each side.
    const Application& app = engine().app();
    const glm::vec2 reference = Canvas::kReferenceResolution;
    const float scale = Canvas::scaleFor(app, reference);
    // On 1024x768 the scale is 0.8 and the screen measures 1280x960 reference pixels, which leaves
    // 120 above and 120 below.
    const glm::vec2 beyond = glm::max(glm::vec2(app.screenWidth(), app.screenHeight()) / scale - reference, glm::vec2(0.0f)) * 0.5f;
    const glm::vec2 grow{(left ? beyond.x : 0.0f) + (right ? beyond.x : 0.0f), (top ? beyond.y : 0.0f) + (bottom ? beyond.y : 0.0f)};
    // Growing one side by 120 moves the centre by 60; growing both leaves it.
    const glm::vec2 shift{((right ? beyond.x : 0.0f) - (left ? beyond.x : 0.0f)) * 0.5f,
                          ((top ? beyond.y : 0.0f) - (bottom ? beyond.y : 0.0f)) * 0.5f};
    fittedSize_ = *builtSize_ + grow;
    fittedAt_ = *builtAt_ + shift;
    if (glm::vec2(t.localPosition()) != fittedAt_) t.setLocalPosition({fittedAt_.x, fittedAt_.y, t.localPosition().z});
    for (const auto& c : gameObject().components())
        if (auto* e = dynamic_cast<UIElement*>(c.get())) e->size = fittedSize_;
}

}  // namespace eng
