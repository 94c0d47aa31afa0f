/*
 * Drives the shop menu as a player would, by pressing named buttons and letting frames pass, and
 * checks what it shows, sounds and saves. State lives in three places: the preference store,
 * class-wide fields that last for one run of the app, and the scene that open() loads. Starting
 * preferences are therefore written before the shop opens, and the class-wide fields are reset
 * where a test needs a new run. Checks read the live store through prefs() and the saved one
 * through reopened(). The second fixture adds recorded races in the save folder and the service
 * through which the shop hands on the chosen one.
 */
#include <fstream>

#include "MenuFixture.h"
#include "game/menus/shop.h"
#include "game/replay/Watching.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace menutest {
namespace {

class ShopTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        prefs().SetString("SoundOn", "True");
        prefs().SetString("MusicOn", "True");
    }
    // A new run of the app on an empty store.
    void freshRun() {
        // This also drops the SoundOn and MusicOn values from SetUp, so what follows runs on
        // defaults. Without the Save, an earlier case's coins and bicycles would still be on disk.
        prefs().DeleteAll();
        prefs().Save();
        game::resetClassWideFields();
    }
    // Looked up again on every call, so after another open() the tests get the shop of the scene
    // now loaded. The callers use the result unchecked, so a shop must exist.
    game::shop* s() { return engine.FindObjectOfType<game::shop>(); }
    int bicycle() { return prefs().GetInt("CycleCount"); }
    std::string coinsShown() { return s()->coinText->text; }
    // The race is build index 3.
    bool raceOpened() { return engine.scenes().activeIndex() == 3 && scene() == "Gameplay"; }
};

TEST_F(ShopTest, BuyingChargesThePriceOnDisplayOrShowsTheNotice) {
    // The prices are 100 for bicycle 2 and 300 for bicycle 3, and the cases sit on both sides of
    // them: 100 coins buy and leave 0, 99 are refused and stay 99, and 450 - 300 leaves 150.
    struct Case {
        int bike;
        int coins;
        bool bought;
        int coinsAfter;
    } cases[] = {{2, 100, true, 0}, {2, 99, false, 99}, {3, 300, true, 0}, {3, 299, false, 299}, {3, 450, true, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bicycle " + std::to_string(c.bike) + " with " + std::to_string(c.coins));
        freshRun();
        prefs().SetInt("coins", c.coins);
        open("Shop");
        const std::string n = std::to_string(c.bike);
        // The shop starts on bicycle 1, so bicycle 2 takes one press and bicycle 3 takes two.
        for (int i = 1; i < c.bike; ++i) EXPECT_TRUE(press("next_arrow"));
        frames(1);
        EXPECT_EQ(s()->price, c.bike == 2 ? 100 : 300);
        EXPECT_TRUE(press("buy_Btn" + n));

        // The test itself never saves after setting the coins, so what is read back here got to
        // disk through the shop's own saves.
        auto disk = reopened();
        // Ownership is the lower-case string "true" under a key per bicycle; a key that was never
        // written reads as "".
        const char* owned = c.bike == 2 ? "cycleA" : "cycleB";
        EXPECT_EQ(disk->GetInt("coins"), c.coinsAfter);
        EXPECT_EQ(disk->GetString(owned), c.bought ? "true" : "");
        // A purchase swaps the buy button for the go-on button. A refusal leaves the buy button
        // and brings up both the notice and the video offer.
        EXPECT_EQ(on("buy_Btn" + n), !c.bought);
        EXPECT_EQ(on("next_Btn" + n), c.bought);
        EXPECT_EQ(shown("nocash"), !c.bought);
        EXPECT_EQ(shown("VideoPanel"), !c.bought);
        EXPECT_EQ(coinsShown(), std::to_string(c.coinsAfter));
    }
}

// Two fingers on a buy button release in one frame: the bicycle is paid for once, and its buy
// button is gone before the second click is looked at.
TEST_F(ShopTest, TwoPressesInOneFrameBuyOnce) {
    // The coins cover the price twice, so a double charge would show: bicycle 2 would leave 0
    // instead of 100.
    struct Case {
        int bike;
        int coins;
        int coinsAfter;
    } cases[] = {{2, 200, 100}, {3, 600, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bicycle " + std::to_string(c.bike));
        freshRun();
        prefs().SetInt("coins", c.coins);
        open("Shop");
        for (int i = 1; i < c.bike; ++i) EXPECT_TRUE(press("next_arrow"));
        const std::string n = std::to_string(c.bike);
        // Both clicks go straight to the UI with no frames() between them. The second returns
        // false because the first has already hidden the button.
        EXPECT_TRUE(eng::ui(engine).pressButton("buy_Btn" + n));
        EXPECT_FALSE(eng::ui(engine).pressButton("buy_Btn" + n));
        EXPECT_FALSE(on("buy_Btn" + n));
        EXPECT_TRUE(on("next_Btn" + n));
        c.bike == 2 ? s()->Buy2_Func() : s()->Buy3_Func();  // the handler itself, called again
        // The handler must check ownership itself and not rely on the hidden button: the direct
        // call leaves 200 - 100 = 100 as it was.
        EXPECT_EQ(prefs().GetInt("coins"), c.coinsAfter);
        frames(1);
        EXPECT_EQ(reopened()->GetInt("coins"), c.coinsAfter);
    }
}

// A purchase says so, the owned bicycle's panel says it is the player's, and a locked level says
// which level opens it.
TEST_F(ShopTest, APurchaseConfirmsAndALockedLevelSaysHowToOpenIt) {
    prefs().SetInt("coins", 400);
    open("Shop");
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_TRUE(press("buy_Btn3"));
    ASSERT_TRUE(shown("boughtNotice"));
    EXPECT_EQ(s()->boughtText->text, "BICYCLE 3 IS YOURS!");
    // The label is looked up beneath the go-on button, so it appears and disappears with that
    // button.
    eng::Transform* yours = s()->next_Btn3->transform().Find("Owned");
    ASSERT_NE(yours, nullptr);
    EXPECT_TRUE(yours->gameObject().activeInHierarchy());
    seconds(3.0);
    EXPECT_FALSE(shown("boughtNotice"));

    EXPECT_TRUE(press("next_Btn3"));
    ASSERT_TRUE(shown("ModeScreenPanel"));
    std::vector<std::string> locks;
    // Only locks on display count. Ten levels give nine locks, as level 1 has none; the first
    // belongs to level 2 and names level 1, the last to level 10 and names level 9.
    for (const auto& o : engine.objects())
        if (o->name() == "Lock" && o->activeInHierarchy()) locks.push_back(o->GetComponent<eng::Text>()->text);
    ASSERT_EQ(locks.size(), 9u);
    EXPECT_EQ(locks.front(), "CLEAR LEVEL 1");
    EXPECT_EQ(locks.back(), "CLEAR LEVEL 9");
}

TEST_F(ShopTest, FreeOrOwnedBicyclesOnlyClick) {
    prefs().SetInt("coins", 500);
    prefs().SetString("cycleA", "true");
    open("Shop");
    const int clicks = heard->oneShotCount("btnclick");
    // Bicycle 1's panel has no buy button: pressing bicycle 2's is not possible while 1 shows.
    EXPECT_FALSE(press("buy_Btn2"));
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_FALSE(press("buy_Btn2")) << "an owned bicycle shows its go-on button instead";
    // The button is hidden, so the handler is called directly: for an owned bicycle it clicks but
    // takes no coins.
    s()->Buy2_Func();
    EXPECT_EQ(prefs().GetInt("coins"), 500);
    // One click comes from the arrow and one from the direct call; the two presses that found no
    // button add none.
    EXPECT_EQ(heard->oneShotCount("btnclick"), clicks + 2);
}

TEST_F(ShopTest, AnOwnedBicycleKeepsItsGoOnButtonOnLaterVisits) {
    prefs().SetInt("coins", 100);
    open("Shop");
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_TRUE(press("buy_Btn2"));
    // The class-wide fields are not reset here, so this is a later visit in the same run and the
    // choice is kept; a run's first visit would go back to bicycle 1.
    open("Shop");
    EXPECT_FALSE(on("buy_Btn2"));
    EXPECT_TRUE(on("next_Btn2"));
    EXPECT_EQ(bicycle(), 2) << "the same run keeps the chosen bicycle";
}

TEST_F(ShopTest, ArrowsWrapBothWaysAndSaveEachPress) {
    open("Shop");
    for (int expected : {2, 3, 1}) {
        EXPECT_TRUE(press("next_arrow"));
        EXPECT_EQ(reopened()->GetInt("CycleCount"), expected);
    }
    // The first loop ended on bicycle 1, so the first step back wraps to 3.
    for (int expected : {3, 2, 1}) {
        EXPECT_TRUE(press("prev_arrow"));
        EXPECT_EQ(reopened()->GetInt("CycleCount"), expected);
    }
    EXPECT_TRUE(on("Specspanel_1"));
    EXPECT_EQ(s()->rd->material->mainTexture, s()->newTexture1);

    prefs().SetInt("CycleCount", 7);
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_EQ(bicycle(), 7) << "an unknown bicycle is left alone";
    EXPECT_TRUE(on("Specspanel_1")) << "and the display stays as it was";
}

TEST_F(ShopTest, TheFirstShopOfARunShowsBicycleOne) {
    prefs().SetInt("CycleCount", 3);
    open("Shop");
    EXPECT_EQ(reopened()->GetInt("CycleCount"), 1);
    EXPECT_TRUE(press("prev_arrow"));
    open("Shop");
    EXPECT_EQ(bicycle(), 3);
    EXPECT_TRUE(on("Specspanel_3"));
    EXPECT_EQ(s()->rd->material->mainTexture, s()->newTexture3);

    // Only the class-wide fields are reset and the store still holds 3, so the return to bicycle 1
    // comes from the new run, not from a missing key.
    game::resetClassWideFields();  // a new run of the app
    open("Shop");
    EXPECT_EQ(bicycle(), 1);
}

TEST_F(ShopTest, TheNoticesCloseThemselves) {
    open("Shop");
    EXPECT_TRUE(press("next_arrow"));
    EXPECT_TRUE(press("buy_Btn2"));
    ASSERT_TRUE(shown("nocash"));
    seconds(3.0);
    EXPECT_FALSE(shown("nocash"));
    EXPECT_TRUE(shown("VideoPanel")) << "the offer waits for an answer";
    EXPECT_TRUE(press("VideoNo"));
    EXPECT_FALSE(shown("VideoPanel"));
    EXPECT_TRUE(press("FreeCoinsButton"));
    EXPECT_TRUE(shown("VideoPanel"));
    EXPECT_TRUE(press("VideoYes"));  // no ad facade here: the no-video notice, as when none is ready
    EXPECT_FALSE(shown("VideoPanel"));
    EXPECT_TRUE(shown("InternetPanel"));
    seconds(3.5);
    EXPECT_FALSE(shown("InternetPanel"));
    // Opened by hand, because the timer has already closed it and the OK button needs a panel to
    // close.
    s()->InternetPanel->SetActive(true);
    EXPECT_TRUE(press("InternetOk"));
    EXPECT_FALSE(shown("InternetPanel"));
}

TEST_F(ShopTest, AVideoRewardIsShownAtOnceAndNotLostToAStaleHandOver) {
    prefs().SetInt("coins", 100);
    open("Shop");
    // Written behind the shop's back while it is open; the next frame must bring the coin text up
    // to date.
    prefs().SetInt("coins", 150);  // a finished video's 50
    frames(1);
    EXPECT_EQ(coinsShown(), "150");

    // With this flag set, one frame must close the offer, set the flag back to "False" and save,
    // all without changing the 150 coins.
    prefs().SetString("GetCash", "True");
    s()->VideoPanel->SetActive(true);
    frames(1);
    EXPECT_EQ(reopened()->GetInt("coins"), 150);
    EXPECT_EQ(reopened()->GetString("GetCash"), "False");
    EXPECT_FALSE(shown("VideoPanel"));
}

TEST_F(ShopTest, LevelButtonsFollowTheUnlockKeys) {
    struct Case {
        std::vector<int> cleared;  // levels whose next level is open
    } cases[] = {{{}}, {{1}}, {{1, 2, 3, 9}}};
    for (const Case& c : cases) {
        freshRun();
        // The key names the level that opens, not the one cleared: clearing 9 writes EnvNumber10.
        // The last case thus opens levels 2, 3, 4 and 10.
        for (int level : c.cleared) prefs().SetString("EnvNumber" + std::to_string(level + 1), "0");
        open("Shop");
        ASSERT_EQ(s()->lockbutton.size(), 9u);
        for (int level = 2; level <= 10; ++level) {
            // This local hides the fixture's open() inside the loop.
            const bool open = std::find(c.cleared.begin(), c.cleared.end(), level - 1) != c.cleared.end();
            // The lists begin at level 2, so level 2 is index 0 and level 10 is index 8.
            const size_t j = static_cast<size_t>(level - 2);
            EXPECT_EQ(s()->lockbutton[j]->interactable, open) << level;
            EXPECT_EQ(s()->LevelText[j]->activeSelf(), open) << level;
        }
    }
}

TEST_F(ShopTest, ALevelButtonStoresItsLevelAndStartsTheRace) {
    prefs().SetString("EnvNumber2", "0");
    open("Shop");
    EXPECT_TRUE(press("next_Btn"));
    EXPECT_TRUE(shown("ModeScreenPanel"));
    EXPECT_FALSE(shown("shopPanel"));
    EXPECT_FALSE(press("Level3")) << "locked";
    EXPECT_EQ(scene(), "Shop");
    EXPECT_TRUE(press("Level2"));
    // The chosen level is an integer under EnvNumber, a different key from the unlock strings such
    // as EnvNumber2.
    EXPECT_EQ(prefs().GetInt("EnvNumber"), 2);
    EXPECT_TRUE(raceOpened());

    open("Shop");
    EXPECT_TRUE(press("next_Btn"));
    EXPECT_TRUE(press("Level1"));
    EXPECT_EQ(prefs().GetInt("EnvNumber"), 1);
    EXPECT_TRUE(raceOpened());
}

TEST_F(ShopTest, KnockoutRacesTheStoredLevel) {
    open(1);
    EXPECT_TRUE(press("PlayButton"));
    prefs().SetInt("EnvNumber", 4);  // as a next-level button would have left it
    open("Shop");
    EXPECT_TRUE(press("next_Btn"));
    // Counted just before the press, since this button must add no click sound.
    const int clicks = heard->oneShotCount("btnclick");
    EXPECT_TRUE(press("KnockoutButton"));
    EXPECT_EQ(heard->oneShotCount("btnclick"), clicks);
    ASSERT_TRUE(raceOpened());
    EXPECT_EQ(prefs().GetInt("EnvNumber"), 4);
    auto* race = engine.FindObjectOfType<game::SimpleGUI>();
    ASSERT_NE(race, nullptr);
    // The race takes its level from the store. Level 4 has no unlock key here, so this way in does
    // not depend on one.
    EXPECT_EQ(race->lvlNumber, 4);
}

TEST_F(ShopTest, BackReturnsFromTheModeScreenThenLeavesForTheBootScene) {
    open("Shop");
    EXPECT_TRUE(press("next_Btn"));
    ASSERT_TRUE(shown("ModeScreenPanel"));
    back();
    EXPECT_TRUE(shown("shopPanel"));
    EXPECT_FALSE(shown("ModeScreenPanel"));
    EXPECT_EQ(scene(), "Shop");
    back();
    frames(1);  // the load asked for in a frame tick takes effect in the next frame
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
}

TEST_F(ShopTest, ModeScreenBackButtonAndShopBackButton) {
    open("Shop");
    EXPECT_TRUE(press("next_Btn"));
    EXPECT_TRUE(press("ModeBackButton"));
    EXPECT_TRUE(shown("shopPanel"));
    EXPECT_TRUE(press("BackButton"));
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
}

// The kept races of a player's data folder, as WATCH BEST finds them: whole ones and the ways a
// file in a race's place can be unfit to watch.
class WatchBestTest : public ShopTest {
protected:
    static std::string race(const std::string& best, const std::string& extra = "") {
        return "0 scene Gameplay\n0 random 11 22\n0 physics 0.01\n0 best " + best + "\n" + extra + "1 key down Up\n900 end\n";
    }
    // Writing a level again replaces its file, which lets a test spoil a race and later restore
    // it. The stream closes at the end of the statement, so the file is complete before anything
    // reads it.
    void keep(int level, const std::string& text) {
        std::filesystem::create_directories(saveDir / "replays");
        std::ofstream(saveDir / "replays" / ("level-" + std::to_string(level) + ".replay"), std::ios::binary) << text;
    }
    // The service is made once and then found again, so what a test reports to it still holds when
    // the shop is reopened.
    game::Watching& watching() {
        if (auto* w = engine.service<game::Watching>()) return *w;
        return engine.addService(std::make_unique<game::Watching>(saveDir / "replays", engine.log()));
    }
    // The service is registered before the shop opens so that the shop can find it. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void modeScreen() {
        watching();
        open("Shop");
        ASSERT_TRUE(press("next_Btn"));
    }
    // Gives "" when the shop has no such text, so a comparison fails instead of crashing.
    std::string line() { return s()->WatchLevel ? s()->WatchLevel->text : ""; }
};

TEST_F(WatchBestTest, ThePickerOffersExactlyTheKeptRacesAndWatchesTheChosenOne) {
    keep(2, race("40.5"));
    keep(5, race("61.3"));
    keep(7, race("70"));
    keep(3, "not a recording at all\n");
    // The last 8 characters are exactly "900 end" and its line break.
    keep(4, race("50").substr(0, race("50").size() - 8));                // cut short: no end line
    keep(6, "0 scene Gameplay\n0 best 30\n1 key down Up\n900 end\n");      // no race start: replays from the splash
    keep(8, race("55").replace(race("55").find("0.01"), 4, "999999"));  // a physics clock no race has
    // A folder with a race's name must not be offered either.
    std::filesystem::create_directories(saveDir / "replays" / "level-9.replay");
    // Level 6 has a file, but an unfit one. Levels 5 and 7 are equally near, and the lower one
    // wins.
    prefs().SetInt("EnvNumber", 6);
    modeScreen();

    ASSERT_TRUE(shown("WatchButton"));
    // The stored level has none: the nearest kept one below it comes first.
    EXPECT_EQ(s()->watchLevel(), 5);
    EXPECT_EQ(line(), "LEVEL 5 - BEST 61.3 s");
    std::vector<int> forward, backward;
    // The arrows go round the kept levels 2, 5 and 7 in order: forward from 5 comes 7, then the
    // wrap to 2, then 5 again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(press("WatchNext"));
        forward.push_back(s()->watchLevel());
    }
    EXPECT_EQ(forward, (std::vector<int>{7, 2, 5}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(press("WatchPrev"));
        backward.push_back(s()->watchLevel());
    }
    EXPECT_EQ(backward, (std::vector<int>{2, 7, 5}));
    EXPECT_EQ(line(), "LEVEL 5 - BEST 61.3 s");

    ASSERT_TRUE(press("WatchPrev"));
    EXPECT_EQ(line(), "LEVEL 2 - BEST 40.5 s");
    ASSERT_TRUE(press("WatchButton"));
    EXPECT_EQ(watching().take(), 2);
    EXPECT_EQ(scene(), "Shop") << "the run, not the shop, starts a watched race";
}

TEST_F(WatchBestTest, ArrowsOnlyWhenThereIsAChoiceAndNothingWithoutAKeptRace) {
    modeScreen();
    for (const char* part : {"WatchButton", "WatchLevel", "WatchPrev", "WatchNext"}) EXPECT_FALSE(shown(part)) << part;
    EXPECT_FALSE(press("WatchButton"));
    EXPECT_FALSE(watching().take());

    keep(3, race("59.78"));
    modeScreen();
    EXPECT_TRUE(shown("WatchButton"));
    // The time is rounded to one decimal: 59.78 reads as 59.8.
    EXPECT_EQ(line(), "LEVEL 3 - BEST 59.8 s");
    EXPECT_FALSE(shown("WatchPrev"));
    EXPECT_FALSE(shown("WatchNext"));
}

// A race the run could not play (spoilt since it was offered) leaves the choice, and the line
// under WATCH BEST says so; the race watched last is offered again on the way back.
TEST_F(WatchBestTest, ARaceThatCannotBePlayedLeavesTheChoice) {
    keep(1, race("48.6"));
    keep(2, race("52.5"));
    prefs().SetInt("EnvNumber", 3);
    modeScreen();
    EXPECT_EQ(s()->watchLevel(), 2);
    // The file is spoilt after the shop has offered it, and failed() is what tells the shop; the
    // next frame drops level 2 and falls back to level 1.
    keep(2, "spoilt\n");
    watching().failed(2);
    frames(1);
    EXPECT_EQ(line(), "CANNOT PLAY LEVEL 2");
    EXPECT_TRUE(shown("WatchLevel"));
    EXPECT_EQ(s()->watchLevel(), 1);
    EXPECT_FALSE(shown("WatchNext"));

    // Level 2 is whole again and is the nearest below the stored level 3, so getting level 1 shows
    // that the race watched last comes first.
    keep(2, race("52.5"));
    watching().started({1, 48.6});
    watching().stopped();
    modeScreen();
    EXPECT_EQ(s()->watchLevel(), 1);
}

}  // namespace
}  // namespace menutest
