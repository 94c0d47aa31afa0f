#pragma once
#include "platform/engine/Engine.h"

namespace game {

class MotorCamera : public eng::Component {
public:
    static inline int camCounter = 0;
    static inline bool isGameStart = false;
    static inline bool isactivecontrols = false;
};

}  // namespace game
