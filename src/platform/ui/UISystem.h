#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UIFocus.h"

namespace eng {

class Button;
class Engine;
class PhoneLayout;
class ScreenEdges;

// Presses screen-UI buttons. A touch or a left mouse click presses the topmost usable button under
// the point where it began (topmost = last in scene order), and clicks it when it is released where
// that same button is still the topmost usable one. Works right after input is sampled, before the
// frame's ticks; presses asked for by a script follow the clicks.
class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine) : engine_(&engine) {}

    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override { focus_.place(engine, *this, navigation_); }
    void sceneLoaded(Engine&) override;

    // Keyboard and gamepad navigation of the buttons (UIFocus); on unless the game has the keys for
    // itself (a race being ridden).
    void setNavigation(bool on) { navigation_ = on; }
    bool navigation() const { return navigation_; }
    UIFocus& focus() { return focus_; }

    // Presses the first usable button on an active object of that name (scripts). Returns false and
    // logs when there is none.
    bool pressButton(const std::string& objectName);

    // Topmost usable button containing a point in screen pixels (origin bottom-left).
    Button* buttonAt(glm::vec2 screenPoint) const;
    // Every button in scene order: depth first through the hierarchy, children after their parent.
    // Kept from one call to the next until the engine's objects change; valid until then.
    const std::vector<Button*>& buttonsInSceneOrder() const;
    // Puts every object with a phone form in the form of the current screen and fits the bands
    // that reach the screen's edges (done at the start of each frame, before taps are looked at).
    void layOut();

    // A screen that takes all input while it is up (a full-screen advert). Its own buttons still
    // work; the game's keys, pads and touches wait beneath it, and the game asks modalShown().
    // The screen is watched, so it stops counting when it is hidden or destroyed.
    void setModal(GameObject* screen) { modal_.reset(screen); }
    bool modalShown() const {
        const GameObject* m = modal_.get();
        return m && !m->destroyPending() && m->activeInHierarchy();
    }

private:
    struct Press {
        int pointer;  // finger id, or kMousePointer
        Ref<Button> button;
    };
    static constexpr int kMousePointer = -1000;

    void begin(int pointer, glm::vec2 at);
    void collect(const GameObject& o) const;
    Button* release(int pointer, glm::vec2 at);

    Engine* engine_;
    // The walk asked for every frame (focus, taps): made again only when the hierarchy changed.
    mutable std::vector<Button*> buttons_;
    mutable std::vector<PhoneLayout*> layouts_;
    mutable std::vector<ScreenEdges*> edges_;
    mutable uint64_t buttonsVersion_ = ~uint64_t{0};
    std::vector<Press> presses_;
    Ref<GameObject> modal_;
    UIFocus focus_;
    bool navigation_ = true;
};

UISystem& ui(Engine& engine);

}  // namespace eng
