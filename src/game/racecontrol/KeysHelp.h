#pragma once
#include "platform/engine/Engine.h"

namespace game {

// The desktop's keys, shown to a new player: its panel shows while the player rides in their first
// race and goes for good after a few seconds of riding; "KeysHelpSeen" remembers that it was shown.
// The pause screen shows the same keys at every pause.
class KeysHelp : public eng::Component {
public:
    static constexpr const char* kKeys =
        "Up: push    B: brake    Left / Right: steer    Space: boost\n"
        "Escape: pause    V: view    F11: full screen    K: screenshot";
    static constexpr float kShownFor = 6.0f;

    eng::Ref<eng::GameObject> panel;  // the panel with the keys (scene reference)

    void Start() override;
    void Update() override;

private:
    bool due_ = false;      // this race shows the panel
    float shownFor_ = 0.0f;
};

}  // namespace game
