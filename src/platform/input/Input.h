#pragma once
#include <bitset>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/input/VirtualAxis.h"

namespace eng {

class Engine;

// Touches, tilt, keys, mouse and axes as the game reads them. Sampled once per frame before the
// clock advances, so every tick of a frame sees the same input.
//
// A touch that ends or is taken away is reported for exactly one frame (Ended / Canceled), then
// removed; one that did not move is Stationary. Keys and mouse buttons read "down" in the frame they
// go down, "up" in the frame they come up, and held in between.
class Input : public EngineSystem {
public:
    explicit Input(Engine& engine, std::unique_ptr<InputSource> source = nullptr);

    void setSource(std::unique_ptr<InputSource> source);
    InputSource& source() const { return *source_; }

    void beginFrame(Engine&) override { sample(); }
    // Takes this frame's input from the source; later calls before the next frame do nothing.
    void sample();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    glm::vec3 acceleration() const { return acceleration_; }

    bool GetKey(KeyCode key) const { return test(held_, key); }
    bool GetKeyDown(KeyCode key) const { return test(down_, key); }
    bool GetKeyUp(KeyCode key) const { return test(up_, key); }
    // Menus and dialogs: Return or a pad's A presses the focused button; Escape or a pad's B,
    // Start or Back goes back. (In a race the pad's A and B push and brake instead.)
    bool pressDown() const { return GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::PadA); }
    bool backDown() const {
        return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::PadB) || GetKeyDown(KeyCode::PadStart) ||
               GetKeyDown(KeyCode::PadBack);
    }

    // "Horizontal" (LeftArrow/A to RightArrow/D) or "Vertical" (DownArrow/S to UpArrow/W), -1..1.
    float GetAxis(const std::string& name);

    glm::vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    int screenWidth() const;
    int screenHeight() const;

    // Something happened this frame (a touch changed, a key or mouse button went down or up): the
    // immediate-mode GUI runs an extra pass for it.
    bool eventThisFrame() const { return event_; }
    // UI buttons a script asked to press in this frame, by object name.
    const std::vector<std::string>& buttonPresses() const { return buttonPresses_; }

private:
    struct Tracked {
        Touch touch;
        bool endNext = false;  // lifted in the poll it began: report Began now, the end next frame
        TouchPhase endPhase = TouchPhase::Ended;
    };
    using Keys = std::bitset<kKeyCodeCount>;
    using Buttons = std::array<bool, InputSnapshot::kMouseButtons>;

    static bool test(const Keys& keys, KeyCode key);
    void updateTouches(const std::vector<RawTouch>& raw);
    void updateKeys(const InputSnapshot& s);
    void updateMouse(const InputSnapshot& s);
    void advanceAxes();

    Engine* engine_;
    std::unique_ptr<InputSource> source_;
    int sampledFor_ = -1;  // the frame count when the last sample was taken
    int axesFor_ = 0;      // the frame whose axis step has been applied

    std::vector<Tracked> tracked_;
    std::vector<Touch> touches_;
    Keys held_, down_, up_;
    glm::vec2 mousePosition_{0.0f};
    Buttons mouseHeld_{}, mouseDown_{}, mouseUp_{};
    glm::vec3 acceleration_{0.0f};
    std::vector<VirtualAxis> axes_;
    std::set<std::string> unknownAxes_;
    std::vector<std::string> buttonPresses_;
    bool event_ = false;
};

// The engine's input service; added with no device if absent.
Input& input(Engine& engine);

}  // namespace eng
