#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/input/InputSource.h"

namespace game {

// Where the player sits: their devices play, except while a kept race is watched; then the race's
// recorded input plays, and of the devices only the back keys count, and where a click or a tap
// lands, so that the screen's way out can be found under it.
class ReplaySeat : public eng::InputSource {
public:
    explicit ReplaySeat(std::unique_ptr<eng::InputSource> player);

    eng::InputSnapshot poll(int frame, eng::Log& log) override;

    // Plays the script from `firstFrame` on, which it calls the script's frame 1.
    void watch(eng::InputScript script, int firstFrame);
    void stopWatching();
    bool watching() const { return watched_.has_value(); }
    // The back key went down on the player's devices while watching, since the last call.
    bool takeBack();
    // Where the player's own mouse went down or finger came up while watching (screen pixels,
    // origin bottom-left), since the last call.
    std::vector<glm::vec2> takeClicks();
    // The player's own devices, watching or not.
    eng::InputSource& player() const { return *player_; }

private:
    std::unique_ptr<eng::InputSource> player_;
    std::optional<eng::ScriptedInputSource> watched_;
    int firstFrame_ = 1;
    bool back_ = false;
    std::vector<glm::vec2> clicks_;
};

}  // namespace game
