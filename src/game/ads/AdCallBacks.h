#pragma once
#include "platform/engine/Engine.h"

namespace game {

class AdCallBacks : public eng::Component {
public:
    static inline eng::Ref<AdCallBacks> GlobalRefrence;
};

}  // namespace game
