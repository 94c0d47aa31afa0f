#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/UIElement.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured or textured rectangle. A filled image shows only the part given by its fill amount:
// bars grow from the fill origin (0 = left / bottom, 1 = right / top), dials sweep from the top.
class Image : public UIElement {
public:
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> sprite;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
