/*
 * Turns an input script into one input snapshot per frame. A cursor walks the frame-ordered
 * events; each poll folds the due ones into state that lasts between polls (fingers, held keys,
 * mouse, accelerometer) or into marks that belong to that snapshot alone (key and mouse presses,
 * named buttons). The lasting state is then copied into the snapshot. Polls need frame numbers
 * that do not go back, since the cursor only moves forward and a played event is not played again.
 */
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/headless/InputScript.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSource.h"

namespace eng {

// Plays an input script (or a recording's input): each poll applies the events of its frame (and any earlier ones not yet
// played) and reports the resulting state. Presses by name go out with the snapshot; UISystem
// delivers them once the frame's input is sampled.
class ScriptedInputSource : public InputSource {
public:
    explicit ScriptedInputSource(InputScript script) : script_(std::move(script)) {}

    const InputScript& script() const { return script_; }
    // Every event has been played.
    bool finished() const { return next_ >= script_.events().size(); }

    // Catches up when frames are skipped: after poll(2), poll(5) applies the events of frames 3, 4
    // and 5 together. A recording's header events, at frame 0, are passed over by the first poll
    // the same way.
    InputSnapshot poll(int frame, Log& log) override {
        InputSnapshot s;
        lifted_.clear();
        const auto& events = script_.events();
        while (next_ < events.size() && events[next_].frame <= frame) apply(events[next_++], s, log);

        // Lifted fingers first: one lifted and put down again in the same frame ends, then begins anew.
        s.touches = lifted_;
        s.touches.insert(s.touches.end(), fingers_.begin(), fingers_.end());
        s.keysHeld = keysHeld_;
        s.mousePosition = mouse_;
        s.mouseHeld = mouseHeld_;
        s.acceleration = accel_;
        return s;
    }

private:
    using Kind = ScriptEvent::Kind;

    // Gives end() for a finger that is not down. The iterator lasts only until fingers_ next grows
    // or loses an entry.
    std::vector<RawTouch>::iterator finger(int id) {
        return std::find_if(fingers_.begin(), fingers_.end(), [&](const RawTouch& t) { return t.fingerId == id; });
    }

    static void warn(Log& log, const ScriptEvent& ev, const std::string& what) {
        log.warn("input script line " + std::to_string(ev.line) + ": " + what);
    }

    void lift(const ScriptEvent& ev, RawTouch::State state, Log& log) {
        auto it = finger(ev.finger);
        if (it == fingers_.end()) {
            warn(log, ev, "finger " + std::to_string(ev.finger) + " is not down; ignored");
            return;
        }
        // Copied before the erase, which invalidates the iterator. Without a position in the event
        // the last known one stays: begin at 100 200, move to 110 200, then a bare end reports the
        // lift at 110 200.
        RawTouch t = *it;
        if (ev.hasPosition) t.position = ev.position;
        t.state = state;
        fingers_.erase(it);
        lifted_.push_back(t);
    }

    void apply(const ScriptEvent& ev, InputSnapshot& s, Log& log) {
        const auto key = static_cast<size_t>(ev.key);
        const auto button = static_cast<size_t>(ev.mouseButton);
        switch (ev.kind) {
            case Kind::TouchBegin: {
                auto it = finger(ev.finger);
                // A repeated begin moves the existing entry, so fingers_ holds at most one entry
                // per id and a single lift removes it.
                if (it != fingers_.end()) {
                    warn(log, ev, "finger " + std::to_string(ev.finger) + " is already down; taken as a move");
                    it->position = ev.position;
                } else {
                    fingers_.push_back({ev.finger, ev.position, RawTouch::State::Down});
                }
                break;
            }
            case Kind::TouchMove: {
                auto it = finger(ev.finger);
                if (it == fingers_.end())
                    warn(log, ev, "finger " + std::to_string(ev.finger) + " is not down; ignored");
                else
                    it->position = ev.position;
                break;
            }
            case Kind::TouchEnd: lift(ev, RawTouch::State::Lifted, log); break;
            case Kind::TouchCancel: lift(ev, RawTouch::State::Canceled, log); break;
            case Kind::KeyDown:
                // Only the change from up to down counts as a press; a second down while held adds
                // none. The mark stays in the snapshot when the key comes up in the same frame, so
                // such a tap shows as pressed but not held.
                if (!keysHeld_.test(key)) s.keysPressed.set(key);
                keysHeld_.set(key);
                break;
            case Kind::KeyUp: keysHeld_.reset(key); break;
            case Kind::Accel:
                accel_.x = ev.acceleration.x;
                if (ev.hasYZ) {
                    accel_.y = ev.acceleration.y;
                    accel_.z = ev.acceleration.z;
                }
                break;
            case Kind::MouseMove: mouse_ = ev.position; break;
            case Kind::MouseDown:
                mouse_ = ev.position;
                if (!mouseHeld_[button]) s.mousePressed[button] = true;
                mouseHeld_[button] = true;
                break;
            case Kind::MouseUp:
                if (ev.hasPosition) mouse_ = ev.position;
                mouseHeld_[button] = false;
                break;
            case Kind::Press: s.buttonPresses.push_back(ev.name); break;
            // A recording's header, frame times, screen sizes, checks and poses are the replay's, not input.
            case Kind::Setting:
            case Kind::FrameTime:
            case Kind::Screen:
            case Kind::FocusLost:
            case Kind::Check:
            case Kind::Pose:
            case Kind::End: break;
        }
    }

    InputScript script_;
    // Index of the first event not yet played.
    size_t next_ = 0;
    std::vector<RawTouch> fingers_;
    // Touches ended or cancelled during the current poll; emptied at the start of the next, so
    // each is reported once.
    std::vector<RawTouch> lifted_;
    std::bitset<kKeyCodeCount> keysHeld_;
    glm::vec2 mouse_{0.0f};
    std::array<bool, InputSnapshot::kMouseButtons> mouseHeld_{};
    glm::vec3 accel_{0.0f};
};

}  // namespace eng
