#pragma once
#include "platform/engine/Engine.h"

namespace game {

class shop : public eng::Component {
public:
    static inline eng::Ref<shop> instance;
    static inline bool isShop = false;
    static inline bool isModeScreen = false;
    static inline int Cash = 0;
    static inline bool FirstTime = true;
    static inline bool notenoughCash = false;
};

}  // namespace game
