#pragma once
#include "platform/engine/Engine.h"

namespace game {

class boostercollision : public eng::Component {
public:
    // Lives carry over from race to race for the run of the app.
    static inline int LifeCount = 0;
    static inline int boostCount = 0;
};

}  // namespace game
