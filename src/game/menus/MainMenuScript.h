#pragma once
#include "platform/engine/Engine.h"

namespace game {

class MainMenuScript : public eng::Component {
public:
    static inline bool isQuit = false;
};

}  // namespace game
