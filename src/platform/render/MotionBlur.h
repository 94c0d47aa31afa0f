#pragma once
#include "platform/engine/Component.h"

namespace eng {

// A camera effect that smears the picture with the previous frames; on while the component is
// enabled (the boost switches it).
class MotionBlur : public Component {
public:
    float blurAmount = 0.8f;  // 0..1: share of the previous picture kept
    bool extraBlur = false;

    bool active() const { return isActiveAndEnabled(); }
};

}  // namespace eng
