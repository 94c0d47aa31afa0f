#pragma once
#include <memory>

#include "platform/render/Texture.h"

namespace eng {

// The look of an immediate-mode GUI button: its image at rest and while pressed.
struct GUIStyle {
    std::shared_ptr<Texture> normal;
    std::shared_ptr<Texture> active;
};

}  // namespace eng
