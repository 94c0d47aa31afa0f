#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"

namespace eng {
class Image;
}

namespace game {

// A watched race's own screen, over the race as it was ridden: the REPLAY mark, and the way back
// to the mode screen. The way out is pressed by the player's own clicks and taps, which the race
// never sees; the recorded ones pass through it to whatever the race had there.
class ReplayMarks : public eng::Component {
public:
    eng::Ref<eng::GameObject> mark;
    eng::Ref<eng::Image> wayOut;

    bool ticks() const override { return false; }

    // One of these clicks (screen pixels, origin bottom-left) landed on the way out of the
    // watched race on the screen now.
    static bool wayOutUnder(eng::Engine& engine, const std::vector<glm::vec2>& clicks);
};

}  // namespace game
