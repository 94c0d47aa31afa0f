#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Application.h"

namespace eng {

float Canvas::scaleFor(const Application& app, glm::vec2 reference) {
    // A zero or negative reference would divide by zero: fall back to the standard one.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) reference = kReferenceResolution;
    return std::min(static_cast<float>(app.screenWidth()) / reference.x,
                    static_cast<float>(app.screenHeight()) / reference.y);
}

}  // namespace eng
