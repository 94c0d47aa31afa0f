#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"

namespace game {

// How to ride with a phone, shown to a new phone player: its panel comes with the countdown of their
// first race, under the start lights, goes up over the horizon when the riders are released, so that
// the road ahead stays in sight, and goes for good after a few seconds of riding; "TiltHelpSeen"
// remembers that it was shown (apart from the desktop's keys: a player who moves from the keyboard
// to a phone is still shown it). The pause screen of a phone shows the same at every pause.
class TiltHelp : public eng::Component {
public:
    static constexpr const char* kSeenKey = "TiltHelpSeen";
    static constexpr float kRiddenFor = 4.0f;

    eng::Ref<eng::GameObject> panel;  // the panel with the pictures (scene reference)
    glm::vec2 countdownAt{0.0f};      // where the panel stands before the riders go
    glm::vec2 ridingAt{0.0f};         // and once they ride

    void Start() override;
    void Update() override;

private:
    void place(glm::vec2 at);

    bool due_ = false;  // this race shows the panel
    float riddenFor_ = 0.0f;
};

}  // namespace game
