#pragma once
#include "platform/engine/Engine.h"

namespace game {

// The hidden tap area that switches the frame-rate counter: the fourth tap turns it on, then every
// third tap turns it over again. The choice goes to "FPS" for the screens that start after it.
class fpsTrigger : public eng::Component {
public:
    static constexpr int kTapsPerSwitch = 3;

    int index = 0;
    eng::Ref<eng::GameObject> Fpsmeter;
    bool reverse = false;  // the counter is switched on

    void OnClick();
};

}  // namespace game
