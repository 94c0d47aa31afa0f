/*
 * Keeps a list of pointers made from the frame's touches and the left mouse button, and tests
 * immediate-mode buttons against it while a GUI pass is open. beginFrame has to come first, as it
 * updates the pointers, then guiPasses, as Button needs its count to know the last pass. A
 * released pointer stays listed until the next beginFrame, which lets a button see the release as
 * a click.
 */
#include "platform/ui/GUI.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace eng {

glm::vec2 GUI::toGui(glm::vec2 screen) const {
    return {screen.x, static_cast<float>(engine_->app().screenHeight()) - screen.y};
}

GUI::Pointer* GUI::find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void GUI::press(int id, glm::vec2 at) {
    // Keeps one entry per id, so find and move cannot reach an older press.
    drop(id);
    pointers_.push_back({id, at, at, false});
}

void GUI::move(int id, glm::vec2 at, bool release) {
    // An unknown id is ignored: a finger still down when sceneLoaded cleared the list clicks
    // nothing until it is pressed again.
    if (Pointer* p = find(id)) {
        p->at = at;
        p->released = release;
    }
}

void GUI::drop(int id) {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; }),
                    pointers_.end());
}

void GUI::beginFrame(Engine& engine) {
    // Done before the Input check, or a release from the last frame would stay clickable when
    // there is no Input.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.released; }),
                    pointers_.end());
    Input* in = engine.service<Input>();
    if (!in) return;
    in->sample();
    for (const Touch& t : in->touches()) {
        const glm::vec2 at = toGui(t.position);
        switch (t.phase) {
            case TouchPhase::Began: press(t.fingerId, at); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: move(t.fingerId, at, false); break;
            case TouchPhase::Ended: move(t.fingerId, at, true); break;
            case TouchPhase::Canceled: drop(t.fingerId); break;
        }
    }
    const glm::vec2 mouse = toGui(in->mousePosition());
    // Press is handled before release, so a mouse click that starts and ends within one frame
    // still counts.
    if (in->GetMouseButtonDown(0)) press(kMousePointer, mouse);
    if (in->GetMouseButton(0)) move(kMousePointer, mouse, false);
    if (in->GetMouseButtonUp(0)) move(kMousePointer, mouse, true);
}

int GUI::guiPasses(Engine& engine) {
    const Input* in = engine.service<Input>();
    passes_ = in && in->eventThisFrame() ? 2 : 1;
    return passes_;
}

void GUI::beginGuiPass(Engine&, int pass) {
    pass_ = pass;
    inPass_ = true;
    consumed_.clear();
    drawn_.clear();
}

void GUI::endGuiPass(Engine&, int) { inPass_ = false; }

bool GUI::Button(const Rect& rect, const std::string& label, const GUIStyle& style) {
    if (!inPass_) {
        if (!warnedOutsidePass_) engine_->log().warn("GUI: Button drawn outside a GUI pass is ignored");
        warnedOutsidePass_ = true;
        return false;
    }
    bool held = false;
    bool clicked = false;
    for (const Pointer& p : pointers_) {
        // A pointer that slid off stays listed, so sliding back makes the button held again.
        if (!rect.Contains(p.began) || !rect.Contains(p.at)) continue;
        if (!p.released) held = true;
        // Only the last pass of the frame is the event pass.
        else if (pass_ == passes_ - 1 && !clicked && consumed_.insert(p.id).second)
            clicked = true;
    }
    drawn_.push_back({rect, label, style, held});
    return clicked;
}

GUI& gui(Engine& engine) {
    if (GUI* g = engine.service<GUI>()) return *g;
    input(engine);
    return engine.addService(std::make_unique<GUI>(engine));
}

}  // namespace eng
