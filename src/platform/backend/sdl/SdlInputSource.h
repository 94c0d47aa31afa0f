#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/input/InputSource.h"

namespace eng {

class SdlWindow;

// Keyboard, mouse, touch screen and game pads of the window, gathered between two polls.
//
// Phone emulation stands in for a phone on the desktop: the left mouse button is a finger, and the
// left/right arrow keys or a pad's left stick tilt the accelerometer. Without it the mouse is a
// mouse, and the pad's stick and d-pad press the arrows. The pad's face buttons are keys of their
// own (PadA, PadB, PadX, PadY, PadStart, PadBack): in a race A pushes, B brakes, X boosts and Start
// pauses; in menus A presses the focused button and B goes back.
class SdlInputSource : public InputSource {
public:
    // The tilt (accelerometer x) that a held arrow key reaches, and how fast it gets there.
    static constexpr float kKeyTilt = 0.5f;
    static constexpr float kTiltPerSecond = 2.0f;
    // A full stick deflection tilts this far.
    static constexpr float kStickTilt = 0.7f;
    static constexpr int kStickDeadZone = 8000;
    // The finger the mouse plays in phone emulation.
    static constexpr int kMouseFinger = 0;

    SdlInputSource(std::shared_ptr<SdlWindow> window, bool phoneEmulation);
    ~SdlInputSource() override;

    bool phoneEmulation() const { return phone_; }
    void setPhoneEmulation(bool on) { phone_ = on; }
    // A motion sensor's reading (a browser's, on a phone), in g as the race reads the
    // accelerometer. Once one has come, tilt is what the sensor says, not the keys or the stick.
    void setSensorTilt(glm::vec3 reading) { sensor_ = reading; }

    InputSnapshot poll(int frame, Log& log) override;
    // Public so that tests can feed events without a queue.
    void handle(const SDL_Event& e);

    // SDL's key to the game's, if the game knows it.
    static std::optional<KeyCode> keyFromSdl(SDL_Keycode key);

private:
    struct Finger {
        int id = 0;
        glm::vec2 position{0.0f};
    };
    static constexpr int64_t kMouseAsFinger = INT64_MIN;

    glm::vec2 toScreen(float windowX, float windowY) const;
    glm::vec2 fingerToScreen(float nx, float ny) const;
    int freeFingerId() const;
    void press(KeyCode key, bool down);
    void padButton(Uint8 button, bool down);
    void padAxis(Uint8 axis, Sint16 value);
    void fingerDown(int64_t key, glm::vec2 at);
    void fingerMoved(int64_t key, glm::vec2 at);
    void fingerUp(int64_t key, glm::vec2 at, RawTouch::State how);
    void cancelAll();
    glm::vec3 tilt(float seconds);

    std::shared_ptr<SdlWindow> window_;
    int handlerId_ = 0;
    bool phone_ = false;

    std::map<int64_t, Finger> fingers_;  // down now, by SDL's finger id
    std::vector<RawTouch> lifted_;       // came up since the last poll
    InputSnapshot pending_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int stickX_ = 0;
    bool stickLeft_ = false, stickRight_ = false, stickUp_ = false, stickDown_ = false;
    float tiltX_ = 0.0f;
    std::optional<glm::vec3> sensor_;
    uint64_t lastPollTicks_ = 0;
};

}  // namespace eng
