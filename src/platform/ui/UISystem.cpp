/*
 * Keeps cached lists of the scene's buttons and layout components, and turns pointer, named and
 * keyboard input into clicks. A frame lays out first, then samples input, matches presses with
 * releases, runs the clicked handlers, and ends with named presses and keyboard focus. The lists
 * are rebuilt when the engine's structure version changes, so code that needs them goes through
 * buttonsInSceneOrder first.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/PhoneLayout.h"
#include "platform/ui/ScreenEdges.h"

namespace eng {

// Adds a parent's components before its children's, the order buttonAt relies on to find the
// topmost. An object about to be destroyed is left out with everything under it.
void UISystem::collect(const GameObject& o) const {
    if (o.destroyPending()) return;
    for (const auto& c : o.components()) {
        if (auto* b = dynamic_cast<Button*>(c.get())) buttons_.push_back(b);
        else if (auto* l = dynamic_cast<PhoneLayout*>(c.get())) layouts_.push_back(l);
        else if (auto* e = dynamic_cast<ScreenEdges*>(c.get())) edges_.push_back(e);
    }
    for (Transform* c : o.transform().children()) collect(c->gameObject());
}

const std::vector<Button*>& UISystem::buttonsInSceneOrder() const {
    if (buttonsVersion_ == engine_->structureVersion()) return buttons_;
    buttons_.clear();
    layouts_.clear();
    edges_.clear();
    // Starts from roots only, since collect reaches the children; otherwise they would be listed
    // twice.
    for (const auto& o : engine_->objects())
        if (!o->transform().parent()) collect(*o);
    buttonsVersion_ = engine_->structureVersion();
    return buttons_;
}

void UISystem::layOut() {
    // Called for its side effect: it also refreshes layouts_ and edges_.
    buttonsInSceneOrder();
    const bool phone = engine_->app().phoneLayout();
    // Phone forms go first, because fit takes the position and size they set as its new base.
    for (PhoneLayout* l : layouts_) l->apply(phone);
    for (ScreenEdges* e : edges_) e->fit();
}

// Does not stop at the first hit: later buttons lie over earlier ones, so the last match wins.
Button* UISystem::buttonAt(glm::vec2 p) const {
    Button* top = nullptr;
    for (Button* b : buttonsInSceneOrder())
        if (b->usable() && b->screenRect().Contains(p)) top = b;
    return top;
}

void UISystem::begin(int pointer, glm::vec2 at) {
    // Drops a leftover press of the same pointer, so that each pointer holds at most one.
    std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
    if (Button* b = buttonAt(at)) presses_.push_back({pointer, Ref<Button>(b)});
}

// Forgets the press whatever the outcome, which is why a cancelled touch calls it too and ignores
// the result.
Button* UISystem::release(int pointer, glm::vec2 at) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return nullptr;
    Button* b = it->button.get();
    presses_.erase(it);
    // Released over the same button, and nothing usable on top of it there.
    return b && buttonAt(at) == b ? b : nullptr;
}

void UISystem::beginFrame(Engine& engine) {
    layOut();
    Input* in = engine.service<Input>();
    if (!in) return;
    in->sample();

    // Find every click first, then run them: a handler may switch panels that later tests would see.
    std::vector<Ref<Button>> clicks;
    // Clicks are held as Ref because one handler may destroy a button whose click is still
    // waiting.
    for (const Touch& t : in->touches()) {
        switch (t.phase) {
            case TouchPhase::Began: begin(t.fingerId, t.position); break;
            case TouchPhase::Ended:
                if (Button* b = release(t.fingerId, t.position)) clicks.emplace_back(b);
                break;
            case TouchPhase::Canceled: release(t.fingerId, t.position); break;
            default: break;
        }
    }
    // Down is handled before up, so a click that starts and ends within one frame still counts.
    if (in->GetMouseButtonDown(0)) begin(kMousePointer, in->mousePosition());
    if (in->GetMouseButtonUp(0))
        if (Button* b = release(kMousePointer, in->mousePosition())) clicks.emplace_back(b);

    for (const Ref<Button>& r : clicks)
        if (Button* b = r.get()) b->click();
    for (const std::string& name : in->buttonPresses()) pressButton(name);
    if (navigation_) focus_.update(engine, *in, *this);
}

void UISystem::sceneLoaded(Engine&) {
    presses_.clear();
    focus_.reset(*engine_);
    navigation_ = true;
}

bool UISystem::pressButton(const std::string& objectName) {
    bool found = false;
    bool active = false;
    for (Button* b : buttonsInSceneOrder()) {
        if (b->gameObject().name() != objectName) continue;
        found = true;
        if (b->usable()) {
            b->click();
            // Leaves at once, as the handler may have changed the scene and with it the list being
            // walked.
            return true;
        }
        active = active || b->isActiveAndEnabled();
    }
    if (!found)
        engine_->log().warn("UI: no button on an object named \"" + objectName + "\"");
    else if (active)
        engine_->log().warn("UI: the button \"" + objectName + "\" is not interactable");
    else
        engine_->log().warn("UI: the button \"" + objectName + "\" is not active");
    return false;
}

UISystem& ui(Engine& engine) {
    if (UISystem* s = engine.service<UISystem>()) return *s;
    input(engine);  // input first, so that it is sampled before the buttons look at it
    return engine.addService(std::make_unique<UISystem>(engine));
}

}  // namespace eng
