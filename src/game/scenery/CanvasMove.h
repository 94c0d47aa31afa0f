#pragma once
#include "platform/engine/Engine.h"

namespace game {

class CanvasMove : public eng::Component {
public:
    // One permission, shared by every hurdle mover, to start a hurdle sound.
    static inline bool playOnce = false;
};

}  // namespace game
