#pragma once
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/KeyCode.h"

namespace eng {

class Log;

// A finger as a backend reports it: still down, or lifted / taken away since the previous poll.
struct RawTouch {
    enum class State { Down, Lifted, Canceled };
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    State state = State::Down;
};

// What a backend saw between two polls. "Pressed" flags keep a press that came and went between
// polls, so a quick tap is never lost.
struct InputSnapshot {
    static constexpr int kMouseButtons = 3;

    std::vector<RawTouch> touches;
    std::bitset<kKeyCodeCount> keysHeld;
    std::bitset<kKeyCodeCount> keysPressed;
    glm::vec2 mousePosition{0.0f};  // screen pixels, origin bottom-left
    std::array<bool, kMouseButtons> mouseHeld{};
    std::array<bool, kMouseButtons> mousePressed{};
    glm::vec3 acceleration{0.0f};
    // UI buttons to press by their object's name (scripted runs).
    std::vector<std::string> buttonPresses;
};

// The backend seam of Input: the window's event loop, a script, or nothing.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per engine frame; frame counts engine frames from 1.
    virtual InputSnapshot poll(int frame, Log& log) = 0;
};

// No device at all: nothing is ever touched or pressed.
class NullInputSource : public InputSource {
public:
    InputSnapshot poll(int, Log&) override { return {}; }
};

}  // namespace eng
