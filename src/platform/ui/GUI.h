#pragma once
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Rect.h"

namespace eng {

class Engine;

// The immediate-mode GUI drawn from components' OnGUI. Coordinates are GUI pixels: origin at the
// top left of the screen, y down (a touch at (x, y) from the bottom left is at (x, H - y)).
//
// A frame has one GUI pass, or two when an input event happened in it: a layout pass, then the
// event pass. A button reports its click in the event pass only, so a handler runs once.
class GUI : public EngineSystem {
public:
    struct DrawnButton {
        Rect rect;
        std::string label;
        GUIStyle style;
        bool held;  // a pointer that began inside is down inside: drawn with the active look
    };

    explicit GUI(Engine& engine) : engine_(&engine) {}

    // Valid only during OnGUI. True when a touch or the left mouse button that went down inside the
    // rectangle was released inside it in this frame; one release clicks the first such button only.
    bool Button(const Rect& rect, const std::string& label, const GUIStyle& style);

    // The buttons of the latest pass, kept until the next frame's first pass, for the renderer.
    const std::vector<DrawnButton>& drawnButtons() const { return drawn_; }
    int passCount() const { return passes_; }
    int currentPass() const { return pass_; }
    bool inPass() const { return inPass_; }

    void beginFrame(Engine& engine) override;
    int guiPasses(Engine& engine) override;
    void beginGuiPass(Engine&, int pass) override;
    void endGuiPass(Engine&, int pass) override;
    void sceneLoaded(Engine&) override { pointers_.clear(); }

private:
    struct Pointer {
        int id;  // finger id, or kMousePointer
        glm::vec2 began;
        glm::vec2 at;
        bool released = false;
    };
    static constexpr int kMousePointer = -1000;

    glm::vec2 toGui(glm::vec2 screen) const;
    Pointer* find(int id);
    void press(int id, glm::vec2 at);
    void move(int id, glm::vec2 at, bool release);
    void drop(int id);

    Engine* engine_;
    std::vector<Pointer> pointers_;
    std::set<int> consumed_;  // pointers whose release already clicked a button in this pass
    std::vector<DrawnButton> drawn_;
    int passes_ = 1;
    int pass_ = 0;
    bool inPass_ = false;
    bool warnedOutsidePass_ = false;
};

GUI& gui(Engine& engine);

}  // namespace eng
