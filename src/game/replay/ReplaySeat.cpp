/*
 * Passes on the player's input, or a script's while a race is watched. During watching, back
 * presses and click places are set aside until the caller takes them, which also clears them.
 */
#include "game/replay/ReplaySeat.h"

namespace game {

// Without a player a null source sits in, so poll() and player() can dereference it unchecked.
ReplaySeat::ReplaySeat(std::unique_ptr<eng::InputSource> player)
    : player_(player ? std::move(player) : std::make_unique<eng::NullInputSource>()) {}

eng::InputSnapshot ReplaySeat::poll(int frame, eng::Log& log) {
    // The devices are read every frame, so that what happened while watching is not kept for later.
    eng::InputSnapshot own = player_->poll(frame, log);
    if (!watched_) return own;
    for (eng::KeyCode k : {eng::KeyCode::Escape, eng::KeyCode::PadB, eng::KeyCode::PadStart, eng::KeyCode::PadBack})
        if (own.keysPressed.test(static_cast<size_t>(k))) back_ = true;
    if (own.mousePressed[0]) clicks_.push_back(own.mousePosition);
    for (const eng::RawTouch& t : own.touches)
        if (t.state == eng::RawTouch::State::Lifted) clicks_.push_back(t.position);
    // The script counts from 1: watched from frame 100, frame 129 plays its frame 30.
    return watched_->poll(frame - firstFrame_ + 1, log);
}

void ReplaySeat::watch(eng::InputScript script, int firstFrame) {
    watched_.emplace(std::move(script));
    firstFrame_ = firstFrame;
    // Presses left from an earlier watch must not end this one.
    back_ = false;
    clicks_.clear();
}

void ReplaySeat::stopWatching() {
    watched_.reset();
    back_ = false;
    clicks_.clear();
}

bool ReplaySeat::takeBack() {
    const bool back = back_;
    back_ = false;
    return back;
}

std::vector<glm::vec2> ReplaySeat::takeClicks() {
    std::vector<glm::vec2> clicks;
    clicks.swap(clicks_);
    return clicks;
}

}  // namespace game
