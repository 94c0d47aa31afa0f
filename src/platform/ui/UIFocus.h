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
// buttons in reading order, Return presses the focused one. Only a button that is on top where it
// stands can take the focus, so a dialog's shade keeps the focus inside the dialog and a full-screen
// advert keeps it on its own buttons. A ring shows the focus once a key has moved it; a touch or a
// click hides it again.
class UIFocus {
public:
    // Reads this frame's keys (after the frame's clicks) and moves or presses.
    void update(Engine& engine, const Input& in, UISystem& ui);
    // Puts the ring round the focused button (it may have moved or gone).
    void place(Engine& engine, UISystem& ui, bool enabled);
    // A new scene: no focus, and the ring made at once (hidden), so that showing it later creates
    // nothing in the middle of a race.
    void reset(Engine& engine);

    Button* focused() const { return focus_.get(); }
    bool ringShown() const { return shown_; }
    // The buttons that can take the focus now, in reading order (top to bottom, left to right).
    std::vector<Button*> candidates(Engine& engine, const UISystem& ui) const;

private:
    Button* toward(const std::vector<Button*>& among, glm::vec2 direction) const;
    void showRing(Engine& engine, bool on);

    Ref<Button> focus_;
    bool shown_ = false;
    Ref<GameObject> ring_;
};

}  // namespace eng
