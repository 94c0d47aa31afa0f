/*
 * Gathers SDL's window events into a pending snapshot that poll() hands out once a frame. The
 * window calls handle() for each event, which feeds keys, pad buttons and stick directions through
 * press() and touches through fingerDown(), fingerMoved() and fingerUp(). Held keys, the mouse
 * position and fingers still down carry over from poll to poll, while presses and lifted fingers
 * are reported once and then cleared. In phone emulation the left mouse button acts as a finger,
 * and the stick or arrow keys tilt the device. Screen positions are in pixels with y growing
 * upwards.
 */
#include "platform/backend/sdl/SdlInputSource.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SdlWindow.h"

namespace eng {

SdlInputSource::SdlInputSource(std::shared_ptr<SdlWindow> window, bool phoneEmulation)
    : window_(std::move(window)), phone_(phoneEmulation) {
    if (window_) handlerId_ = window_->addEventHandler([this](const SDL_Event& e) { handle(e); });
    // Pads already plugged in announce themselves with DEVICEADDED events when the queue is read.
}

SdlInputSource::~SdlInputSource() {
    // The handler captured this object, and the window is shared and may live longer, so it must
    // be removed here.
    if (window_) window_->removeEventHandler(handlerId_);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// The ranges work by offset, so KeyCode has to keep its letters, digits and function keys in
// unbroken order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. Keys without a match give
// nullopt, and handle() ignores them.
std::optional<KeyCode> SdlInputSource::keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return std::nullopt;
    }
}

// Mouse events come in window points with y downwards. With an 800x600 window drawn at 1600x1200,
// the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 SdlInputSource::toScreen(float windowX, float windowY) const {
    if (!window_) return {windowX, windowY};
    const glm::vec2 pixels(window_->drawableSize());
    const glm::vec2 points(window_->windowSize());
    const glm::vec2 scale = pixels / points;
    return {windowX * scale.x, pixels.y - windowY * scale.y};
}

// SDL gives fingers as fractions of the window, y downwards: on 1600x1200 pixels, (0.25, 0.25)
// becomes (400, 900). The clamp keeps a finger that slides past the edge on the screen.
glm::vec2 SdlInputSource::fingerToScreen(float nx, float ny) const {
    const glm::vec2 pixels = window_ ? glm::vec2(window_->drawableSize()) : glm::vec2(1.0f);
    return {std::clamp(nx, 0.0f, 1.0f) * pixels.x, (1.0f - std::clamp(ny, 0.0f, 1.0f)) * pixels.y};
}

// Finds the lowest id that no finger holds and no unreported lift still uses. With 0 and 1 down,
// if 0 lifts and a new finger lands before the next poll, it gets 2; otherwise one snapshot would
// carry two touches with id 0. After the poll, 0 is free again.
int SdlInputSource::freeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; }) ||
                    std::any_of(lifted_.begin(), lifted_.end(), [id](const RawTouch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

void SdlInputSource::fingerDown(int64_t key, glm::vec2 at) {
    // A second down for the same key means its lift was missed: the old touch ends as cancelled
    // and the new one gets its own id.
    if (fingers_.count(key)) fingerUp(key, at, RawTouch::State::Canceled);
    const int id = freeFingerId();  // before the map gets the new entry
    fingers_[key] = Finger{id, at};
}

void SdlInputSource::fingerMoved(int64_t key, glm::vec2 at) {
    auto it = fingers_.find(key);
    // Unknown keys are ignored; in phone emulation the mouse also moves with no button down, when
    // there is no finger to move.
    if (it != fingers_.end()) it->second.position = at;
}

void SdlInputSource::fingerUp(int64_t key, glm::vec2 at, RawTouch::State how) {
    auto it = fingers_.find(key);
    if (it == fingers_.end()) return;
    // The lift waits here for the next poll. A tap that starts and ends between two polls is
    // therefore reported once, as lifted, without ever having been down.
    lifted_.push_back(RawTouch{it->second.id, at, how});
    fingers_.erase(it);
}

void SdlInputSource::press(KeyCode key, bool down) {
    const auto i = static_cast<size_t>(key);
    // Only the change from up to down counts as a press. The press stays set when the key is
    // released before the poll, so a quick tap is not lost.
    if (down && !pending_.keysHeld.test(i)) pending_.keysPressed.set(i);
    pending_.keysHeld.set(i, down);
}

void SdlInputSource::cancelAll() {
    // Keys released and fingers lifted while another window had the focus would otherwise stick.
    std::vector<int64_t> keys;
    // The keys are copied first because fingerUp() erases from the map, which would break a loop
    // running over it.
    for (auto& [key, f] : fingers_) keys.push_back(key);
    for (int64_t key : keys) fingerUp(key, fingers_[key].position, RawTouch::State::Canceled);
    pending_.keysHeld.reset();
    pending_.mouseHeld = {};
    stickX_ = 0;
    stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
}

void SdlInputSource::padButton(Uint8 button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: press(KeyCode::UpArrow, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: press(KeyCode::DownArrow, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: press(KeyCode::LeftArrow, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: press(KeyCode::RightArrow, down); break;
    case SDL_CONTROLLER_BUTTON_A: press(KeyCode::PadA, down); break;
    case SDL_CONTROLLER_BUTTON_B: press(KeyCode::PadB, down); break;
    case SDL_CONTROLLER_BUTTON_X: press(KeyCode::PadX, down); break;
    case SDL_CONTROLLER_BUTTON_Y: press(KeyCode::PadY, down); break;
    case SDL_CONTROLLER_BUTTON_START: press(KeyCode::PadStart, down); break;
    case SDL_CONTROLLER_BUTTON_BACK: press(KeyCode::PadBack, down); break;
    default: break;
    }
}

void SdlInputSource::padAxis(Uint8 axis, Sint16 value) {
    // Small values count as centred, so a worn or trembling stick neither presses arrows nor
    // tilts.
    const int v = std::abs(value) < kStickDeadZone ? 0 : value;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // Up and down move a menu's focus ring (and, forward, push as the up arrow does).
        if (phone_) return;
        const bool up = v < 0, down = v > 0;  // SDL's y grows towards the player
        // Passed on only when the direction changes. A centred stick that keeps sending events
        // would otherwise release an arrow held on the keyboard.
        if (up != stickUp_) press(KeyCode::UpArrow, up);
        if (down != stickDown_) press(KeyCode::DownArrow, down);
        stickUp_ = up;
        stickDown_ = down;
        return;
    }
    if (axis != SDL_CONTROLLER_AXIS_LEFTX) return;
    stickX_ = v;
    if (phone_) return;  // the stick tilts; see tilt()
    const bool left = stickX_ < 0, right = stickX_ > 0;
    if (left != stickLeft_) press(KeyCode::LeftArrow, left);
    if (right != stickRight_) press(KeyCode::RightArrow, right);
    stickLeft_ = left;
    stickRight_ = right;
}

void SdlInputSource::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The system's auto-repeat is not a new press; after cancelAll() has cleared the held
        // keys, a repeat would look like one.
        if (e.key.repeat) break;
        if (auto key = keyFromSdl(e.key.keysym.sym)) press(*key, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
        pending_.mousePosition = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (phone_) fingerMoved(kMouseAsFinger, pending_.mousePosition);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const glm::vec2 at = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        pending_.mousePosition = at;
        if (phone_) {
            // A phone has no mouse: the left button is a finger and nothing else.
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down) fingerDown(kMouseAsFinger, at);
                else fingerUp(kMouseAsFinger, at, RawTouch::State::Lifted);
            }
            break;
        }
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        // Same rule as press(): a click shorter than a frame still shows in the next snapshot.
        if (down && !pending_.mouseHeld[b]) pending_.mousePressed[b] = true;
        pending_.mouseHeld[b] = down;
        break;
    }
    case SDL_FINGERDOWN:
        fingerDown(e.tfinger.fingerId, fingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        fingerMoved(e.tfinger.fingerId, fingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        fingerUp(e.tfinger.fingerId, fingerToScreen(e.tfinger.x, e.tfinger.y), RawTouch::State::Lifted);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // This event's "which" is a device index, while the removal event carries an instance id,
        // so the pad is stored under its instance id to be found again.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // A pulled pad sends no more axis events, so the stick is centred here; otherwise its
            // arrow or tilt would stay on.
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        padAxis(e.caxis.axis, e.caxis.value);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
        break;
    default:
        break;
    }
}

glm::vec3 SdlInputSource::tilt(float seconds) {
    if (sensor_) return *sensor_;
    if (phone_) {
        float target = 0.0f;
        if (stickX_ != 0) {
            // The stick tilts in proportion, with 32767 giving the full kStickTilt. Only when it
            // is centred do the arrows count, the pad's direction buttons among them, and left and
            // right together cancel out.
            target = kStickTilt * static_cast<float>(stickX_) / 32767.0f;
        } else {
            if (pending_.keysHeld.test(static_cast<size_t>(KeyCode::LeftArrow))) target -= kKeyTilt;
            if (pending_.keysHeld.test(static_cast<size_t>(KeyCode::RightArrow))) target += kKeyTilt;
        }
        // The tilt moves towards its target by at most this step, so a key press leans the phone
        // gradually and letting go brings it back the same way.
        const float step = kTiltPerSecond * seconds;
        tiltX_ += std::clamp(target - tiltX_, -step, step);
    } else {
        tiltX_ = 0.0f;
    }
    // A phone held in landscape, leaning back a little: gravity's length stays 1 whatever the tilt.
    const float rest = std::sqrt(std::max(0.0f, 1.0f - tiltX_ * tiltX_));
    return {tiltX_, -0.6f * rest, -0.8f * rest};
}

InputSnapshot SdlInputSource::poll(int, Log&) {
    // The window's events may not have been read yet this frame, depending on the order in which
    // the services were added.
    if (window_) window_->pumpEvents();
    const uint64_t now = SDL_GetTicks64();
    // The first poll has no earlier time to measure from, so it counts as 0 seconds and leaves the
    // tilt where it is.
    const float seconds = lastPollTicks_ ? static_cast<float>(now - lastPollTicks_) / 1000.0f : 0.0f;
    lastPollTicks_ = now;

    // Copied before the one-time parts are cleared below. Lifted touches come first in the list,
    // then the fingers still down.
    InputSnapshot out = pending_;
    out.touches = lifted_;
    for (const auto& [key, f] : fingers_) out.touches.push_back(RawTouch{f.id, f.position, RawTouch::State::Down});
    // After a long pause the tilt moves by a quarter of a second's worth at most, instead of
    // jumping to its target.
    out.acceleration = tilt(std::min(seconds, 0.25f));

    // Clearing the lifts also frees their finger ids. Held keys and buttons are left alone, as
    // they last until their release event or cancelAll().
    lifted_.clear();
    pending_.keysPressed.reset();
    pending_.mousePressed = {};
    return out;
}

}  // namespace eng
