#pragma once
#include "platform/engine/Engine.h"

namespace game {

// A notice that nothing else closes: it hides itself a moment after it is shown, or at once when
// its close button calls Close.
class HideAfterDelay : public eng::Component {
public:
    float delay = 2.5f;  // seconds of game time

    void OnEnable() override;
    void OnDisable() override;
    void Close();
};

}  // namespace game
