/*
 * Plays named clips on a game object by moving each enabled state's time and handing the resulting
 * clip time to the clip's pose function. Play and Stop only switch states and rewind them; the
 * posing happens in Update, which passes each enabled state through advance and pose. The wrap
 * mode decides whether a clip repeats, swings back, holds its end or stops. The default clip
 * starts by itself from OnEnable, or from Start if the clips were not there yet.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

// std::fmod keeps the sign of x, so a clip running backwards needs the shift: -0.25 with m = 1
// gives 0.75. Adding m to a tiny negative remainder can round up to m itself, which the last line
// turns into 0. Callers make sure that m is above zero.
float positiveMod(float x, float m) {
    float r = std::fmod(x, m);
    if (r < 0.0f) r += m;
    return r >= m ? 0.0f : r;
}

}  // namespace

Animation::Animation(std::vector<AnimationClip> clips, std::string defaultClip) {
    for (auto& c : clips) AddClip(std::move(c));
    defaultClip_ = std::move(defaultClip);
}

void Animation::AddClip(AnimationClip clip) {
    // A clip with a known name takes over the existing state, so pointers to that state stay
    // valid; it is stopped, rewound and set back to speed 1.
    AnimationState* s = state(clip.name);
    if (!s) {
        // Each state is allocated on its own, so its address survives growth of the list.
        states_.push_back(std::make_unique<AnimationState>());
        s = states_.back().get();
    }
    s->name = clip.name;
    s->length = std::max(0.0f, clip.length);
    s->wrapMode = clip.wrapMode;
    s->speed = 1.0f;
    s->time = 0.0f;
    s->enabled = false;
    s->posed_ = false;
    // Moved last, because the lines above still read the clip.
    s->clip_ = std::move(clip);
}

void Animation::setDefaultClip(const std::string& name) { defaultClip_ = name; }

bool Animation::Play() {
    if (defaultClip_.empty()) return false;
    return Play(defaultClip_);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = state(name);
    if (!target) {
        warnMissing(name);
        return false;
    }
    // Other running clips are stopped and rewound, but the target keeps its time, so calling Play
    // on a clip already playing does not restart it.
    for (auto& s : states_)
        if (s.get() != target && s->enabled) {
            s->enabled = false;
            s->time = 0.0f;
            s->posed_ = false;
        }
    target->enabled = true;
    return true;
}

// The object stays in its last pose. Clearing posed_ makes the next play pose again, even at the
// same clip time.
void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0.0f;
        s->posed_ = false;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0.0f;
        s->posed_ = false;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

AnimationState* Animation::state(const std::string& name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

void Animation::OnEnable() {
    autoPlayDone_ = false;
    tryAutoPlay();
}

// A player added while the game runs is switched on before its clips are given: its setup, still
// before its first frame tick, starts the default clip then.
void Animation::Start() { tryAutoPlay(); }

void Animation::tryAutoPlay() {
    // The flag stays unset while the default clip is missing, so Start can try again after
    // OnEnable without a warning being logged.
    if (autoPlayDone_ || !playAutomatically || !state(defaultClip_)) return;
    autoPlayDone_ = true;
    Play();
}

void Animation::Update() {
    const float dt = engine().time().deltaTime();
    // A pose function must not add clips, since that can grow the list while it is being walked
    // here.
    for (auto& s : states_)
        if (s->enabled) advance(*s, dt);
}

// The state's own mode comes first, then the player's, and Once when both are Default.
WrapMode Animation::effectiveMode(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

void Animation::advance(AnimationState& s, float dt) {
    s.time += dt * s.speed;
    const float len = s.length;
    switch (effectiveMode(s)) {
        case WrapMode::Loop:
            // With length 1, a step of 0.2 from 0.9 wraps to 0.1; backwards from 0.1 it wraps to
            // 0.9.
            if (len > 0.0f) s.time = positiveMod(s.time, len);
            pose(s, len > 0.0f ? s.time : 0.0f);
            break;
        case WrapMode::PingPong: {
            if (len <= 0.0f) {
                pose(s, 0.0f);
                break;
            }
            // The period is there and back: with length 2, time 3.5 lies on the way back and poses
            // at 4 - 3.5 = 0.5.
            s.time = positiveMod(s.time, 2.0f * len);
            pose(s, s.time <= len ? s.time : 2.0f * len - s.time);
            break;
        }
        case WrapMode::ClampForever:
            // Holds the end pose and keeps counting as playing.
            s.time = std::clamp(s.time, 0.0f, len);
            pose(s, s.time);
            break;
        default:
            // Reaching the length exactly also ends the clip, so one of length 0 ends on its first
            // update. At negative speed, passing below 0 ends it on the start pose.
            if (s.time >= len || s.time < 0.0f) {
                // The last frame shows the clip's end; then it stops and rewinds.
                pose(s, std::clamp(s.time, 0.0f, len));
                s.enabled = false;
                s.time = 0.0f;
                // Must come after pose, which sets the flag again.
                s.posed_ = false;
            } else {
                pose(s, s.time);
            }
            break;
    }
}

void Animation::pose(AnimationState& s, float clipTime) {
    // posed_ is tested as well because lastPosed_ may still hold a time from an earlier play.
    if (s.posed_ && clipTime == s.lastPosed_) return;  // a frozen clip (speed 0, pause) costs nothing
    s.posed_ = true;
    s.lastPosed_ = clipTime;
    if (s.clip_.pose) s.clip_.pose(gameObject(), clipTime);
}

void Animation::warnMissing(const std::string& name) {
    // One warning per name for each player, so a Play repeated every frame does not flood the log.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    engine().log().warn("The animation state " + name + " could not be played because it couldn't be found! (" +
                        gameObject().name() + ")");
}

}  // namespace eng
