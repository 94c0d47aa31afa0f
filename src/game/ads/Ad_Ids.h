#pragma once
#include "platform/engine/Engine.h"
#include <memory>
namespace game {

class Ad_Ids {
public:
    static inline std::shared_ptr<Ad_Ids> Localinstance;
};

}  // namespace game
