#pragma once
#include "platform/engine/Engine.h"

namespace game {

class playerPos : public eng::Component {
public:
    static inline int player_Pos = 0;
    static inline int lastPos = 0;
    static inline bool playerAtLast = false;
};

}  // namespace game
