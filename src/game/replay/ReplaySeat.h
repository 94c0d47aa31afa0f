#pragma once
#include <memory>
#include <optional>

#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/input/InputSource.h"

namespace game {

// Where the player sits: their devices play, except while a kept race is watched; then the race's
// recorded input plays, and of the devices only Escape (the back key) counts, to stop watching.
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
    // The player's own devices, watching or not.
    eng::InputSource& player() const { return *player_; }

private:
    std::unique_ptr<eng::InputSource> player_;
    std::optional<eng::ScriptedInputSource> watched_;
    int firstFrame_ = 1;
    bool back_ = false;
};

}  // namespace game
