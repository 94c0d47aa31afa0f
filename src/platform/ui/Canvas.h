#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace eng {

class Application;

// The root of a scene's screen UI. Layouts are made for a reference screen of 1280x720 pixels; the
// canvas covers the real screen and scales that layout uniformly so that all of it stays visible
// (the smaller of the width and height ratios), centred on the screen.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

    glm::vec2 referenceResolution = kReferenceResolution;

    float scaleFactor(const Application& app) const { return scaleFor(app, referenceResolution); }
    static float scaleFor(const Application& app, glm::vec2 reference);
};

}  // namespace eng
