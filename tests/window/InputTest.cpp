/*
 * Drives the engine's input through a real window: synthetic SDL events go into the queue, whole
 * frames run, and the tests read what the game would see. Each test opens the window before
 * pushing events, because the helpers stamp them with that window's id, and returns early if it
 * cannot open. A pushed event shows in the results only after frames() has run, so the number of
 * frames between push and check is part of what is tested. Began, key-down and similar edges are
 * checked on the very frame they belong to.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/headless/HeadlessServices.h"
#include "platform/backend/sdl/SdlInputSource.h"
#include "platform/render/Renderer.h"
#include "platform/backend/sdl/GlRenderBackend.h"
#include "platform/input/Input.h"
#include "window/WindowFixture.h"

using namespace eng;

// Events go through SDL's own queue, as the desktop delivers them.
class WindowInputTest : public WindowTest {
protected:
    Uint32 windowId() const { return SDL_GetWindowID(platform->window().handle()); }
    // x and y are fractions of the window measured from the top left, as SDL reports touches, not
    // pixels. The id is SDL's own finger id; repeating it in later calls continues the same touch.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = windowId();
        SDL_PushEvent(&e);
    }
    // Only the keycode is filled in and the scancode stays zero, so a key has to be recognised by
    // its keycode here.
    void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // The pointer is moved there for real first, so the server's own motion events agree.
    void mouse(Uint32 type, int x, int y) {
        SDL_WarpMouseInWindow(platform->window().handle(), x, y);
        // Collects the motion caused by the warp now, so that it is queued ahead of the button
        // event pushed below.
        SDL_PumpEvents();
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    Input& in() { return input(*engine); }
};

TEST_F(WindowInputTest, FingersArePixelsFromTheBottomLeftThroughTheirPhases) {
    if (!open()) return;
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(in().GetTouch(0).position.x, 0.25f * kWidth);
    // SDL counts y downwards and the engine upwards: a quarter from the top is three quarters from
    // the bottom.
    EXPECT_FLOAT_EQ(in().GetTouch(0).position.y, 0.75f * kHeight);
    const int id = in().GetTouch(0).fingerId;
    EXPECT_EQ(id, 0) << "fingers are numbered from 0 like on a phone";

    finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from 0.25 to 0.5 of the width, so the delta is 0.25 of it.
    EXPECT_FLOAT_EQ(in().GetTouch(0).deltaPosition.x, 0.25f * kWidth);

    finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the one frame that reports Ended and is gone on the next.
    frames(1);
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(WindowInputTest, AQuickTapBetweenTwoFramesIsNotLost) {
    if (!open()) return;
    finger(SDL_FINGERDOWN, 5, 0.1f, 0.9f);
    // Down and up are both queued before a frame runs. Began is reported first and Ended waits for
    // the next frame, so code that looks once a frame sees both.
    finger(SDL_FINGERUP, 5, 0.1f, 0.9f);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, KeysGoDownAreHeldAndComeUp) {
    if (!open()) return;
    key(SDL_KEYDOWN, SDLK_UP);
    frames(1);
    EXPECT_TRUE(in().GetKeyDown(KeyCode::UpArrow));
    // No event arrives for this frame: the down edge has passed, while the key still counts as
    // held.
    frames(1);
    EXPECT_FALSE(in().GetKeyDown(KeyCode::UpArrow));
    EXPECT_TRUE(in().GetKey(KeyCode::UpArrow));
    key(SDL_KEYUP, SDLK_UP);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    frames(1);
    EXPECT_TRUE(in().GetKeyUp(KeyCode::UpArrow));
    EXPECT_TRUE(in().GetKeyDown(KeyCode::Escape)) << "a phone's back key is Escape";
}

TEST_F(WindowInputTest, MouseIsAMouseOnTheDesktop) {
    if (!open()) return;
    mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    frames(1);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_EQ(in().mousePosition(), glm::vec2(100, kHeight - 60));
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(WindowInputTest, PhoneEmulationMakesTheMouseAFingerAndTheArrowsTilt) {
    if (!open(GlFlavour::Core33, true)) return;
    mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    key(SDL_KEYDOWN, SDLK_RIGHT);
    frames(1);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).position, glm::vec2(100, kHeight - 60));
    EXPECT_FALSE(in().GetMouseButtonDown(0)) << "one press is never both a touch and a click";

    // The tilt glides to its limit in real time, as a hand turns a phone.
    for (int i = 0; i < 8; ++i) {
        // Eight waits of 50 ms give the tilt at least 400 ms of real time; frames run back to back
        // would leave it short of its limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frames(1);
    }
    EXPECT_FLOAT_EQ(in().acceleration().x, SdlInputSource::kKeyTilt);
    // The vector keeps length 1, so the other axes shrink as x grows: tilted by t, they share a
    // length of sqrt(1 - t*t).
    EXPECT_NEAR(glm::length(in().acceleration()), 1.0f, 1e-4f);
    key(SDL_KEYUP, SDLK_RIGHT);
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frames(1);
    }
    EXPECT_FLOAT_EQ(in().acceleration().x, 0.0f);
}

TEST_F(WindowInputTest, LosingTheFocusIsReportedAndLetsGoOfEverything) {
    if (!open()) return;
    bool focused = true;
    platform->onFocusChanged([&](bool f) { focused = f; });
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    key(SDL_KEYDOWN, SDLK_UP);
    frames(1);
    // No finger-up or key-up is pushed, so the Canceled touch and the released key below can only
    // come from the focus loss.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_FALSE(focused);
    EXPECT_TRUE(platform->takeFocusLost());
    EXPECT_FALSE(platform->takeFocusLost()) << "reported once";
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in().GetKeyUp(KeyCode::UpArrow));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(1);
    EXPECT_TRUE(focused);
}

TEST_F(WindowInputTest, F11TogglesFullscreenAndClosingQuits) {
    if (!open()) return;
    key(SDL_KEYDOWN, SDLK_F11);
    frames(3);
    EXPECT_TRUE(platform->window().fullscreen());
    EXPECT_EQ(engine->app().screenWidth(), platform->window().drawableSize().x);
    // No key-up comes between the two presses; each key-down toggles by itself.
    key(SDL_KEYDOWN, SDLK_F11);
    frames(3);
    EXPECT_FALSE(platform->window().fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frames(1);
    EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(WindowInputTest, APadPressesItsOwnKeysAndTheArrowsOrTiltsThePhone) {
    if (!open()) return;
    // The button state stays zero, which is SDL_RELEASED, so a press is told by the event type
    // alone.
    auto pad = [](Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    };
    // The axis runs from -32768 to 32767 with left negative, so -30000 is nearly full left and 100
    // is about 0.3 percent to the right.
    auto stick = [](Sint16 x) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = x;
        SDL_PushEvent(&e);
    };
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    stick(-30000);
    frames(1);
    EXPECT_TRUE(in().GetKey(KeyCode::PadA)) << "A: push in a race, press in a menu";
    EXPECT_TRUE(in().GetKey(KeyCode::PadB)) << "B: brake in a race, back in a menu";
    EXPECT_FALSE(in().GetKey(KeyCode::UpArrow)) << "A is no arrow: it would move a menu's ring";
    EXPECT_TRUE(in().GetKey(KeyCode::LeftArrow)) << "the stick steers like the arrows";
    stick(100);  // inside the dead zone
    frames(1);
    EXPECT_FALSE(in().GetKey(KeyCode::LeftArrow));

    auto& source = dynamic_cast<SdlInputSource&>(in().source());
    // The emulation is switched on in the source already in use; the cast to a reference throws if
    // the input has another kind of source.
    source.setPhoneEmulation(true);
    stick(32767);
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frames(1);
    }
    EXPECT_NEAR(in().acceleration().x, SdlInputSource::kStickTilt, 1e-3f);
    EXPECT_FALSE(in().GetKey(KeyCode::RightArrow)) << "on the phone the stick only tilts";
}

TEST_F(WindowInputTest, InstallingOverHeadlessServicesSwapsTheirBackendsWithoutALaggingFrame) {
    // Has to come before open(), so that there are headless backends for the window's own to
    // replace.
    installHeadlessServices(*engine);
    if (!open()) return;
    EXPECT_NE(dynamic_cast<SdlInputSource*>(&in().source()), nullptr);
    EXPECT_NE(renderer(*engine).backendAs<GlRenderBackend>(), nullptr);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    // A single frame on purpose: if input were sampled before the window's events were read, the
    // touch would appear one frame later and the count would be 0.
    frames(1);
    EXPECT_EQ(in().touchCount(), 1) << "the window's events are read before input is sampled";
}
