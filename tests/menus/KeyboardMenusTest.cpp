// A player with only a keyboard (or a pad mapped to its keys) goes through the menus: Tab or the
// arrows to a button, Return to press it, Escape to go back.
#include <fstream>

#include "MenuFixture.h"
#include "game/menus/shop.h"
#include "game/race/playerControl.h"
#include "game/replay/Watching.h"
#include "game/racecontrol/MotorCamera.h"
#include "platform/ui/Button.h"

namespace menutest {
namespace {

// An input source that plays back keys queued by the test. A queue lasts exactly one poll, so a
// key left in it can't repeat, and an empty queue gives a snapshot with nothing pressed.
class Keys : public eng::InputSource {
public:
    std::vector<eng::KeyCode> next;  // pressed in the next poll
    eng::InputSnapshot poll(int, eng::Log&) override {
        eng::InputSnapshot s;
        for (eng::KeyCode k : next) {
            // Each key is marked both newly pressed and held, as on the first frame of a real key
            // press.
            s.keysPressed.set(static_cast<size_t>(k));
            s.keysHeld.set(static_cast<size_t>(k));
        }
        next.clear();
        return s;
    }
};

class KeyboardMenus : public MenuFixture {
protected:
    // Hides the fixture's member of the same name, which back() still uses; the tests here send
    // Escape through key() instead.
    Keys* keys = nullptr;
    void SetUp() override {
        // The fixture's setup goes first, because it installs the input service whose source is
        // replaced below.
        MenuFixture::SetUp();
        auto source = std::make_unique<Keys>();
        // The pointer is taken before the move; the input service owns the source from then on.
        keys = source.get();
        eng::input(engine).setSource(std::move(source));
    }
    // Replaces whatever was queued and runs one frame, so the key is polled within this call.
    void key(eng::KeyCode k) {
        keys->next = {k};
        engine.step(kFrame);
    }
    std::string focused() {
        eng::Button* b = eng::ui(engine).focus().focused();
        // With nothing focused the name is empty, which matches no button a test asks for.
        return b ? b->gameObject().name() : "";
    }
    // Tabs to the button and presses it; false when Tab never reaches it.
    bool keyTo(const std::string& name) {
        // The check comes before the Tab, so a button that already has the ring is pressed at
        // once. The focus after the 30th Tab is not looked at, so the button must be within 29
        // Tabs.
        for (int i = 0; i < 30; ++i) {
            // Being focused is not enough: the ring must be visible too, as a player couldn't
            // otherwise tell what Return will press.
            if (focused() == name && eng::ui(engine).focus().ringShown()) {
                key(eng::KeyCode::Return);
                return true;
            }
            key(eng::KeyCode::Tab);
        }
        return false;
    }
    // Gives up silently after 200 frames, 10 seconds at 20 a second, so callers check the scene
    // themselves.
    void untilScene(const std::string& name) {
        for (int i = 0; i < 200 && scene() != name; ++i) engine.step(kFrame);
    }
};

TEST_F(KeyboardMenus, FromTheMainMenuToARaceAndBackByKeysAlone) {
    open(1);
    ASSERT_TRUE(keyTo("SettingsButton"));
    EXPECT_TRUE(shown("settingPanel"));
    // Only one face of the switch needs to be reachable, so the second name is tried when a full
    // round of Tabs misses the first.
    EXPECT_TRUE(keyTo("MusicOffObj") || keyTo("MusicOnObj")) << "the focus stays inside the settings";
    ASSERT_TRUE(keyTo("CloseSettings"));
    EXPECT_FALSE(shown("settingPanel"));

    ASSERT_TRUE(keyTo("PlayButton"));
    untilScene("Shop");
    ASSERT_EQ(scene(), "Shop");
    ASSERT_TRUE(keyTo("next_Btn"));
    EXPECT_TRUE(shown("ModeScreenPanel"));
    ASSERT_TRUE(keyTo("Level1"));
    untilScene("Gameplay");
    ASSERT_EQ(scene(), "Gameplay");

    // The arrows are the rider's while the race runs: they move no focus.
    for (int i = 0; i < 90; ++i) engine.step(kFrame);
    // The 90 frames above are 4.5 seconds. Without a running race the arrow check below would
    // prove nothing.
    ASSERT_TRUE(game::playerControl::raceRunning());
    key(eng::KeyCode::DownArrow);
    EXPECT_FALSE(eng::ui(engine).focus().ringShown());
    key(eng::KeyCode::Escape);  // the pause
    // The same arrow that left the ring hidden during the race brings it up once paused.
    key(eng::KeyCode::DownArrow);
    EXPECT_TRUE(eng::ui(engine).focus().ringShown());
    ASSERT_TRUE(keyTo("PauseHomeButton"));
    untilScene("Shop");
    EXPECT_EQ(scene(), "Shop");
}

TEST_F(KeyboardMenus, ReturnOnASwitchKeepsTheRingOnItsOtherFace) {
    open(1);
    ASSERT_TRUE(keyTo("SettingsButton"));
    struct Case {
        const char* on;
        const char* off;
    } switches[] = {{"soundOnObj", "soundOffObj"}, {"MusicOnObj", "MusicOffObj"}};
    for (const Case& c : switches) {
        SCOPED_TRACE(c.on);
        // Which face shows first depends on the setting, so both names are read before the press
        // swaps them.
        const std::string start = shown(c.on) ? c.on : c.off, other = shown(c.on) ? c.off : c.on;
        ASSERT_TRUE(keyTo(start));
        engine.step(kFrame);
        EXPECT_TRUE(shown(other));
        EXPECT_EQ(focused(), other);
        EXPECT_TRUE(eng::ui(engine).focus().ringShown()) << "the ring stays where the player left it";
        // Return is sent without a Tab, so it works only if the focus really moved to the other
        // face.
        key(eng::KeyCode::Return);  // and the switch goes back
        engine.step(kFrame);
        EXPECT_EQ(focused(), start);
        EXPECT_TRUE(eng::ui(engine).focus().ringShown());
    }
}

TEST_F(KeyboardMenus, TheQuitQuestionStartsOnNoSoEscapeTabReturnStays) {
    open(1);
    key(eng::KeyCode::Tab);  // the ring is up on the menu
    key(eng::KeyCode::Escape);
    ASSERT_TRUE(shown("quitPanel"));
    // A single Tab, not keyTo, because the test is about where the first one lands.
    key(eng::KeyCode::Tab);
    EXPECT_EQ(focused(), "NoButton");
    key(eng::KeyCode::Return);
    engine.step(kFrame);
    EXPECT_FALSE(shown("quitPanel"));
    EXPECT_FALSE(engine.app().quitRequested());
}

TEST_F(KeyboardMenus, InTheShopLeftAndRightBrowseTheBicyclesAndTabMovesTheRing) {
    open("Shop");
    ASSERT_EQ(prefs().GetInt("CycleCount"), 1);
    key(eng::KeyCode::RightArrow);
    EXPECT_EQ(prefs().GetInt("CycleCount"), 2);
    EXPECT_FALSE(eng::ui(engine).focus().ringShown()) << "browsing moves no ring";
    key(eng::KeyCode::RightArrow);
    EXPECT_EQ(prefs().GetInt("CycleCount"), 3);
    key(eng::KeyCode::LeftArrow);
    EXPECT_EQ(prefs().GetInt("CycleCount"), 2);
    key(eng::KeyCode::Tab);
    const std::string first = focused();
    EXPECT_TRUE(eng::ui(engine).focus().ringShown());
    key(eng::KeyCode::Tab);
    EXPECT_NE(focused(), first);

    // On the mode screen the arrows move the ring between the levels again.
    key(eng::KeyCode::LeftArrow);
    // The left arrow went from 2 to 1 with the ring showing, so the ring doesn't stop the
    // browsing.
    ASSERT_EQ(prefs().GetInt("CycleCount"), 1);
    ASSERT_TRUE(keyTo("next_Btn"));
    ASSERT_TRUE(shown("ModeScreenPanel"));
    key(eng::KeyCode::RightArrow);
    EXPECT_TRUE(eng::ui(engine).focus().ringShown());
    // The count is still 1, so the right arrow moved the ring and didn't also change the bicycle.
    EXPECT_EQ(prefs().GetInt("CycleCount"), 1);
}

// WATCH BEST's arrows and button take the ring as the mode screen's other buttons do.
TEST_F(KeyboardMenus, WatchBestIsChosenAndPressedByKeys) {
    // The replays are written before the service and the shop are created; the fixture's teardown
    // removes them with the folder.
    std::filesystem::create_directories(saveDir / "replays");
    for (int level : {1, 4})
        std::ofstream(saveDir / "replays" / ("level-" + std::to_string(level) + ".replay"))
            << "0 scene Gameplay\n0 random 1 2\n0 physics 0\n0 best 50\n1 key down Up\n900 end\n";
    auto& watching = engine.addService(std::make_unique<game::Watching>(saveDir / "replays", engine.log()));
    prefs().SetInt("EnvNumber", 4);
    open("Shop");
    ASSERT_TRUE(keyTo("next_Btn"));
    ASSERT_TRUE(shown("ModeScreenPanel"));
    ASSERT_TRUE(keyTo("WatchNext"));
    // Only levels 1 and 4 have a replay, so stepping on from 4 comes round to 1.
    EXPECT_EQ(game::shop::instance->watchLevel(), 1);
    ASSERT_TRUE(keyTo("WatchButton"));
    // The button hands over the level picked with the arrow, not the 4 in the preferences.
    EXPECT_EQ(watching.take(), 1);
}

}  // namespace
}  // namespace menutest
