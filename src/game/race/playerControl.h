#pragma once
#include "platform/engine/Engine.h"

namespace game {

class playerControl : public eng::Component {
public:
    static inline eng::Ref<playerControl> instance;
    static inline float speed = 0.0f;
    static inline float maxSpeed = 12.0f;
    static inline float boost_speed = 0.0f;
    static inline bool isClicked = false;
    static inline bool playOnce = false;
    static inline bool hitOnce = true;
    static inline bool isBoost = false;
    static inline int counter = 0;
    static inline bool isBreak = false;
    static inline bool isClear = false;
    static inline bool doOnce = false;
};

}  // namespace game
