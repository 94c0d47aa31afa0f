#pragma once
#include "platform/engine/Engine.h"

namespace game {

class AdsController : public eng::Component {
public:
    static inline eng::Ref<AdsController> _instance;
};

}  // namespace game
