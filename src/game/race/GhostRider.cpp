/*
 * Moves the ghost along its kept track by the race clock and writes one comparison line when an
 * end screen appears. LateUpdate places it and, until that line is written, notes the player's
 * farthest z and its time, which comparisonAtEnd turns into words.
 */
#include "game/race/GhostRider.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Text.h"

namespace game {

void GhostRider::Start() {
    // The race's own seconds count from the frame it was built in, as its clear is timed.
    raceStart_ = engine().time().timeExact() - engine().time().deltaTime();
    transform().setPosition(track.at(0.0));
}

double GhostRider::raceClock() const { return engine().time().timeExact() - raceStart_; }

void GhostRider::LateUpdate() {
    const double clock = raceClock();
    transform().setPosition(track.at(clock));
    if (told_) return;
    if (player && player->transform().position().z > farthest_) {
        farthest_ = player->transform().position().z;
        farthestAt_ = clock;
    }
    auto tell = [&](const eng::Ref<eng::GameObject>& panel, const eng::Ref<eng::Text>& line, bool cleared) {
        if (!panel || !panel->activeInHierarchy() || !line) return false;
        line->text = comparisonAtEnd(cleared);
        return true;
    };
    told_ = tell(clearPanel, clearLine, true) || tell(overPanel, overLine, false);
}

std::string GhostRider::comparisonAtEnd(bool cleared) const {
    const double clock = raceClock();
    if (cleared || !player) return comparison(clock, track.seconds());
    // A race lost at z 300 after 40.0 s, where the best run passed at 38.5 s, reads as 1.5 s
    // slower. With no time for that place, the track's full time is used.
    if (const auto ghostThere = track.clockAt(farthest_)) return comparison(farthestAt_, *ghostThere);
    return comparison(clock, track.seconds());
}

std::string GhostRider::comparison(double seconds, double best) {
    // Rounding comes before the zero test, so 48.64 against 48.60 is 0 tenths and "0.0 s slower"
    // cannot appear.
    const double tenths = std::round((seconds - best) * 10.0);
    if (tenths == 0.0) return "as fast as your best";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s %s than your best", std::abs(tenths) / 10.0, tenths < 0.0 ? "faster" : "slower");
    return text;
}

}  // namespace game
