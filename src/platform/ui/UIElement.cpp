/*
 * Finds where an element lies on the real screen by climbing its parents to the nearest Canvas,
 * then applying each level's offset and scale on the way back.
 */
#include "platform/ui/UIElement.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {

// Where a transform's children are placed: its centre on the screen and its accumulated scale.
struct Frame {
    glm::vec2 centre;
    glm::vec2 scale;
};

Frame screenFrame(const Application& app, float scale) {
    return {glm::vec2(app.screenWidth(), app.screenHeight()) * 0.5f, glm::vec2(scale)};
}

Frame frameOf(const Transform& t, const Application& app) {
    // The walk stops here: the canvas's own position and scale, and its parents, are not used.
    if (const Canvas* canvas = t.gameObject().GetComponent<Canvas>())
        return screenFrame(app, canvas->scaleFactor(app));
    const Frame parent = t.parent() ? frameOf(*t.parent(), app)
                                    : screenFrame(app, Canvas::scaleFor(app, Canvas::kReferenceResolution));
    // The offset takes the parent's scale only: centre 640, parent scale 2 and local x 10 give
    // 660, whatever the local scale.
    const glm::vec2 local(t.localPosition());
    return {parent.centre + parent.scale * local, parent.scale * glm::vec2(t.localScale())};
}

}  // namespace

Rect UIElement::screenRect() const {
    const Frame f = frameOf(transform(), engine().app());
    const glm::vec2 s = size * f.scale;
    return Rect{f.centre.x - s.x * 0.5f, f.centre.y - s.y * 0.5f, s.x, s.y};
}

}  // namespace eng
