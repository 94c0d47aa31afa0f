#pragma once
#include <functional>
#include <string>

namespace eng {

class GameObject;

// What happens when a clip's time runs past its end. Default defers to the player's own wrapMode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A procedural clip: pose() sets the transforms under the player's object for a moment of the clip,
// 0 <= t <= length.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    std::function<void(GameObject& root, float t)> pose;
    WrapMode wrapMode = WrapMode::Default;
};

}  // namespace eng
