#pragma once
#include "platform/engine/Engine.h"

namespace eng {
class AudioSource;
}

namespace game {

// Moves a scenery object relative to the rider. A hurdle (tag "Hurdle") runs ahead at its own pace,
// is brought back behind the rider once it is far ahead, and warns as the rider comes by; the
// world-space panel "CanvasWorld" keeps pace with the rider; a sign creeps forward while the rider
// closes in. Nothing moves while the race is paused, stopped or over.
class CanvasMove : public eng::Component {
public:

    static constexpr float kStartSpeed = 6.0f;
    static constexpr float kMidSpeed = 7.5f;
    static constexpr float kFastSpeed = 9.5f;
    static constexpr float kBringBackAt = 55.0f;
    static constexpr float kBringBackTo = -20.0f;
    static constexpr float kSignRange = 10.0f;
    static constexpr float kSignCreep = 0.5f;

    float mySpeed = 0.0f;
    float playerSpeed = 0.0f;
    eng::Ref<eng::GameObject> Player;  // the rider (scene reference)
    eng::Ref<eng::GameObject> itself;  // own object, taken at start
    eng::Ref<eng::AudioSource> audio;  // own source, taken at start: the hurdle's warning
    // This hurdle may warn: used up by its warning, given back once the rider is out of its window.
    // Each hurdle keeps its own, so a far hurdle never restarts a near one's horn.
    bool playOnce = true;

    void Start() override;
    void Update() override;

private:
    void moveHurdle(float dt);
    void warn(float ahead);
    void forward(float by);
};

}  // namespace game
