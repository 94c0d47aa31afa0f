#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"

namespace eng {

class Button;
class Engine;
class GameObject;
class Input;
class UISystem;

// Keyboard (and, through the keys a pad is mapped to, gamepad) navigation of the screen UI: the
// arrows move the focus to the nearest button in their direction, Tab and Shift+Tab go through the
// buttons in reading order, Return (or a pad's A) presses the focused one. Only a button that is on
// top where it stands can take the focus, so a dialog's shade keeps the focus inside the dialog and a
// full-screen advert keeps it on its own buttons. A ring shows the focus once a key has moved it; a
// touch or a click hides it again. A button pressed from the keyboard that gives way to another in
// its place (a switch's on and off faces) hands the focus to it.
class UIFocus {
public:
    // Reads this frame's keys (after the frame's clicks) and moves or presses.
    void update(Engine& engine, const Input& in, UISystem& ui);
    // Puts the ring round the focused button (it may have moved or gone).
    void place(Engine& engine, UISystem& ui, bool enabled);
    // A new scene: no focus, and the ring made at once (hidden), so that showing it later creates
    // nothing in the middle of a race.
    void reset(Engine& engine);

    // Where the focus starts when a key first shows it, whenever that button can take it (a
    // question's safe answer).
    void preferFirst(Button* b);
    // While these buttons can take the focus, Left and Right press them instead of moving the ring
    // (the shop's arrows beside the bicycle); Tab still moves it. Null for none.
    void setSideButtons(Button* left, Button* right);

    Button* focused() const { return focus_.get(); }
    bool ringShown() const { return shown_; }
    // The buttons that can take the focus now, in reading order (top to bottom, left to right).
    std::vector<Button*> candidates(Engine& engine, const UISystem& ui) const;

private:
    Button* toward(const std::vector<Button*>& among, glm::vec2 direction) const;
    void showRing(Engine& engine, bool on);
    // The button that took the place of the one a key pressed, if one did.
    Button* successor(const std::vector<Button*>& among) const;
    // True when the ring would be drawn under the focused button's screen (made before it).
    bool ringBeneath(Engine& engine, const Button& b) const;

    Ref<Button> focus_;
    bool shown_ = false;
    Ref<GameObject> ring_;
    Ref<Button> first_, left_, right_;
    // The place and size of the button last pressed by a key, while it may be swapped for another.
    bool pressedSwap_ = false;
    glm::vec2 pressedAt_{0.0f}, pressedSize_{0.0f};
};

}  // namespace eng
