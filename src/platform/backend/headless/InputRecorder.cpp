/*
 * Passes each frame's input from the wrapped player through unchanged while writing it down as
 * script text. Each poll compares the new snapshot with the state left by the previous one,
 * appends a line for each difference, then stores the new state for the next comparison. That
 * remembered state and the text belong together, so a restart clears both.
 */
#include "platform/backend/headless/InputRecorder.h"

#include <algorithm>
#include <cstdio>

#include "platform/input/KeyCode.h"

namespace eng {

// A null player becomes a source of its own, so poll() and player() can dereference player_
// without a check.
InputRecorder::InputRecorder(std::unique_ptr<InputSource> player)
    : player_(player ? std::move(player) : std::make_unique<NullInputSource>()) {}

// Nine significant digits are enough to bring any float back exactly: 0.1f is written as
// 0.100000001.
std::string InputRecorder::number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// While stopped the text is dropped, but poll() keeps updating the remembered state; only
// restart() lets lines through again.
void InputRecorder::line(int frame, const std::string& text) {
    if (stopped_) return;
    lines_ += std::to_string(relative(frame)) + " " + text + "\n";
}

// Call it before the poll of firstFrame, so that what is held is written on that frame. After
// restart(500), frame 500 is written as 1 and frame 502 as 3.
void InputRecorder::restart(int firstFrame) {
    lines_.clear();
    firstFrame_ = firstFrame;
    stopped_ = false;
    // A playback starts with nothing held: what is held now is written as it comes down next.
    fingers_.clear();
    held_.reset();
    mouseHeld_ = {};
    mousePosition_ = glm::vec2(0.0f);
    acceleration_ = glm::vec3(0.0f);
}

InputSnapshot InputRecorder::poll(int frame, Log& log) {
    InputSnapshot s = player_->poll(frame, log);
    touches(frame, s.touches);
    keys(frame, s);
    mouse(frame, s);
    if (s.acceleration != acceleration_) {
        acceleration_ = s.acceleration;
        line(frame, "accel " + number(s.acceleration.x) + " " + number(s.acceleration.y) + " " +
                        number(s.acceleration.z));
    }
    // Presses by name have no held state to compare with, so each one is written.
    for (const std::string& name : s.buttonPresses) line(frame, "press " + name);
    return s;
}

void InputRecorder::touches(int frame, const std::vector<RawTouch>& now) {
    auto at = [](glm::vec2 p) { return number(p.x) + " " + number(p.y); };
    auto known = [this](int id) {
        return std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    };
    // Lifted first, as the snapshot lists them: a finger lifted and down again in one frame ends first.
    for (const RawTouch& t : now) {
        if (t.state == RawTouch::State::Down) continue;
        const std::string id = std::to_string(t.fingerId);
        auto it = known(t.fingerId);
        if (it == fingers_.end()) line(frame, "touch begin " + id + " " + at(t.position));  // a tap within one frame
        else fingers_.erase(it);
        if (t.state == RawTouch::State::Lifted) {
            line(frame, "touch end " + id + " " + at(t.position));
        } else {
            // The cancel line carries no position, so a move brings the finger to its last place
            // first.
            line(frame, "touch move " + id + " " + at(t.position));
            line(frame, "touch cancel " + id);
        }
    }
    // Fingers the player's source no longer reports have lifted where they were.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        const int id = it->id;
        const bool reported = std::any_of(now.begin(), now.end(), [id](const RawTouch& t) { return t.fingerId == id; });
        if (reported) {
            ++it;
            continue;
        }
        line(frame, "touch end " + std::to_string(id));
        it = fingers_.erase(it);
    }
    for (const RawTouch& t : now) {
        if (t.state != RawTouch::State::Down) continue;
        auto it = known(t.fingerId);
        // A finger lifted earlier in this same snapshot was erased above, so it counts as new here
        // and gets its own begin after its end.
        if (it == fingers_.end()) {
            line(frame, "touch begin " + std::to_string(t.fingerId) + " " + at(t.position));
            fingers_.push_back({t.fingerId, t.position});
        } else if (it->position != t.position) {
            line(frame, "touch move " + std::to_string(t.fingerId) + " " + at(t.position));
            it->position = t.position;
        }
    }
}

void InputRecorder::keys(int frame, const InputSnapshot& s) {
    for (size_t k = 1; k < kKeyCodeCount; ++k) {
        const bool was = held_.test(k), held = s.keysHeld.test(k), pressed = s.keysPressed.test(k);
        // From was, held and pressed: a key held throughout but pressed anew gives up, down; a tap
        // within the frame gives down, up; a held key released, pressed and released again gives
        // up, down, up.
        if (was == held && !pressed) continue;
        const std::string name(keyCodeName(static_cast<KeyCode>(k)));
        // A press the player made while the key was held, or one that came and went in the frame.
        if (pressed && was) line(frame, "key up " + name);
        if (pressed || held) line(frame, "key down " + name);
        if (!held) line(frame, "key up " + name);
    }
    held_ = s.keysHeld;
}

void InputRecorder::mouse(int frame, const InputSnapshot& s) {
    const std::string at = number(s.mousePosition.x) + " " + number(s.mousePosition.y);
    if (s.mousePosition != mousePosition_) {
        line(frame, "mouse move " + at);
        mousePosition_ = s.mousePosition;
    }
    for (size_t b = 0; b < InputSnapshot::kMouseButtons; ++b) {
        const bool was = mouseHeld_[b], held = s.mouseHeld[b], pressed = s.mousePressed[b];
        // Same cases as for the keys, tracked per button.
        if (was == held && !pressed) continue;
        const std::string button = " " + std::to_string(b);
        if (pressed && was) line(frame, "mouse up" + button);
        if (pressed || held) line(frame, "mouse down " + at + button);
        if (!held) line(frame, "mouse up" + button);
        mouseHeld_[b] = held;
    }
}

}  // namespace eng
