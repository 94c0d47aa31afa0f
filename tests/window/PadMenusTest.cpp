// A game pad through SDL's controller events, in the game's real scenes: in menus the d-pad and
// stick move the focus ring, A presses the focused button and B goes back; in a race A pushes,
// B brakes, X boosts and Start pauses.
#include <gtest/gtest.h>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "menus/MenuFixture.h"
#include "platform/backend/sdl/SdlInputSource.h"
#include "platform/ui/Button.h"

namespace {

using menutest::MenuFixture;

class PadMenus : public MenuFixture {
protected:
    eng::SdlInputSource* pad = nullptr;
    void SetUp() override {
        MenuFixture::SetUp();
        auto source = std::make_unique<eng::SdlInputSource>(nullptr, false);
        pad = source.get();
        eng::input(engine).setSource(std::move(source));
    }
    void button(Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        pad->handle(e);
    }
    // A press and release, one frame each.
    void tap(Uint8 b) {
        button(b, true);
        engine.step(menutest::kFrame);
        button(b, false);
        engine.step(menutest::kFrame);
    }
    void stickY(Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        e.caxis.value = v;
        pad->handle(e);
        engine.step(menutest::kFrame);
    }
    std::string focused() {
        eng::Button* b = eng::ui(engine).focus().focused();
        return b && eng::ui(engine).focus().ringShown() ? b->gameObject().name() : "";
    }
};

TEST_F(PadMenus, TheDpadAndStickMoveTheRingAPressesAndBGoesBack) {
    open("MainMenu");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const std::string first = focused();
    ASSERT_FALSE(first.empty()) << "the d-pad shows the ring";
    stickY(-30000);  // the stick forward: up
    stickY(0);
    stickY(30000);
    stickY(0);
    EXPECT_FALSE(focused().empty());

    // B is the back key: the quit question, whose first focus is NO; A presses NO.
    tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(shown("quitPanel"));
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focused(), "NoButton");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(shown("quitPanel"));
    EXPECT_FALSE(engine.app().quitRequested());
}

TEST_F(PadMenus, InARaceAPushesStartPausesAndBResumes) {
    engine.app().setDevelopmentRun(true);  // the desktop's keys and pad, not the touch pads
    prefs().SetInt("EnvNumber", 1);
    open("Gameplay");
    seconds(4.5);  // past the countdown
    ASSERT_TRUE(game::playerControl::raceRunning());
    const float before = game::playerControl::speed;
    button(SDL_CONTROLLER_BUTTON_A, true);
    seconds(1.0);
    EXPECT_GT(game::playerControl::speed, before + 0.5f) << "A pushes";
    EXPECT_FALSE(eng::ui(engine).focus().ringShown()) << "and presses no menu button";
    button(SDL_CONTROLLER_BUTTON_A, false);

    button(SDL_CONTROLLER_BUTTON_B, true);
    engine.step(menutest::kFrame);
    EXPECT_TRUE(game::playerControl::isBreak) << "B brakes";
    button(SDL_CONTROLLER_BUTTON_B, false);
    engine.step(menutest::kFrame);
    EXPECT_FALSE(game::SimpleGUI::IsPause) << "B brakes while riding: no pause";
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(game::SimpleGUI::IsPause);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game::SimpleGUI::IsPause) << "B goes back from the pause";
}

}  // namespace
