#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/engine/Component.h"

namespace eng {

// The animation player: named procedural clips on one object. Play(name) starts a clip and stops
// the others; a clip that is already playing goes on where it is. Playing clips advance by
// deltaTime x speed in the player's frame tick, which runs after the game's own frame ticks so that
// a Play in a frame shows in that frame and late ticks (the camera) see the new pose.
class Animation : public Component {
public:
    static constexpr int kExecutionOrder = 10000;

    Animation() = default;
    // Clips and default clip given at once, for objects made while the game runs.
    Animation(std::vector<AnimationClip> clips, std::string defaultClip);

    // Adds a clip, or replaces the clip of the same name (its state keeps its identity).
    void AddClip(AnimationClip clip);
    int clipCount() const { return static_cast<int>(states_.size()); }

    void setDefaultClip(const std::string& name);
    const std::string& defaultClip() const { return defaultClip_; }

    // Play the default clip / the named clip, stopping every other. False when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Stopping rewinds: the next Play starts from the beginning.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return state(name); }

    // Player-wide mode for clips whose own mode is Default (Once when this is Default as well).
    WrapMode wrapMode = WrapMode::Default;
    bool playAutomatically = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    int executionOrder() const override { return kExecutionOrder; }

private:
    WrapMode effectiveMode(const AnimationState& s) const;
    void advance(AnimationState& s, float dt);
    void pose(AnimationState& s, float clipTime);
    void tryAutoPlay();
    void warnMissing(const std::string& name);

    std::vector<std::unique_ptr<AnimationState>> states_;  // stable addresses for state()
    std::vector<std::string> warned_;
    std::string defaultClip_;
    bool autoPlayDone_ = false;
};

}  // namespace eng
