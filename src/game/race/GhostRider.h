#pragma once
#include <optional>
#include <string>

#include "game/replay/GhostTrack.h"
#include "platform/engine/Engine.h"

namespace eng {
class Text;
}

namespace game {

// The best race of the level riding beside the player: a see-through rider that only follows its
// kept places on the race clock. It has no body to bump, is no rival and holds no place in the
// ranking; when the race ends it tells the end screen how the run compared with the best.
class GhostRider : public eng::Component {
public:
    GhostTrack track;
    // The end screens' line for the comparison, written when that screen first shows.
    eng::Ref<eng::GameObject> clearPanel;
    eng::Ref<eng::GameObject> overPanel;
    eng::Ref<eng::Text> clearLine;
    eng::Ref<eng::Text> overLine;
    // The player, whose place down the road a race that ends early is compared at.
    eng::Ref<eng::GameObject> player;

    void Start() override;
    void LateUpdate() override;

    // "1.8 s faster than your best", "0.6 s slower than your best", to the tenth of a second.
    static std::string comparison(double seconds, double best);
    // What the end screen says: a clear against the kept clear; a race lost against the moment the
    // best race got as far down the road as the player last rode (or, past its finish, its clear).
    std::string comparisonAtEnd(bool cleared) const;

    double raceClock() const;

private:
    double raceStart_ = 0.0;
    bool told_ = false;
    // How far down the road the player has got, and when: a fall's seconds on the ground and the
    // revive offer are no slower riding.
    float farthest_ = 0.0f;
    double farthestAt_ = 0.0;
};

}  // namespace game
