#pragma once
#include "platform/engine/Engine.h"

namespace game {

enum class gameResolution { LandScape_Left = 0, LandScape_right = 1, Potrait = 2 };

class AdsManager : public eng::Component {
public:
    static inline eng::Ref<AdsManager> _instance;
    static inline gameResolution nativeAdvancedPos = gameResolution::LandScape_Left;
};

}  // namespace game
