#pragma once
#include <string>

#include "platform/anim/AnimationClip.h"

namespace eng {

// The playback of one clip inside an Animation player. Game code changes speed, time and wrapMode
// freely; enabled says whether the clip is playing.
class AnimationState {
public:
    std::string name;
    float speed = 1.0f;    // may be 0 (frozen) or negative (backwards)
    float time = 0.0f;     // play time; the pose is taken at this time after wrapping
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // playing
    float length = 0.0f;

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }

private:
    friend class Animation;
    AnimationClip clip_;
    float lastPosed_ = -1.0f;  // clip time of the last pose, to skip re-posing a still frame
    bool posed_ = false;
};

}  // namespace eng
