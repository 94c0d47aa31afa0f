#pragma once
#include "platform/engine/Engine.h"

namespace game {

class coinCounter : public eng::Component {
public:
    static inline int newcounter = 0;
};

}  // namespace game
