/*
 * Drives the main menu through its named buttons and the back key, then checks panels, sound, time
 * scale and stored preferences. Each press or back also steps one frame, so a result is read after
 * the menu has had a frame to react. Where a choice has to outlast the app, the test reads the
 * preference file through a second store, not the copy in memory. Static flags of the menu and the
 * race are part of the checked state, and the fixture resets them around each test.
 */
#include "MenuFixture.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MenuplayerMove.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/AssetFolder.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Text.h"

namespace menutest {
namespace {

constexpr int kMainMenu = 1;

class MainMenuTest : public MenuFixture {
protected:
    game::MainMenuScript* menu() { return engine.FindObjectOfType<game::MainMenuScript>(); }
    bool musicPlaying() { return heard->isPlaying("GameAudio"); }
};

TEST_F(MainMenuTest, FirstRunWritesAndSavesTheSwitchesAndStartsTheMusic) {
    // Set as a finished or paused race might leave them, so the checks below show that opening the
    // menu clears them.
    game::SimpleGUI::IsPause = game::SimpleGUI::isGameOver = game::SimpleGUI::isLevelclear = true;
    engine.time().setTimeScale(0.0f);
    open(kMainMenu);

    // A fresh store reads the file, so a value that was set but not saved would fail here.
    auto disk = reopened();
    EXPECT_EQ(disk->GetString("SoundOn"), "True");
    EXPECT_EQ(disk->GetString("MusicOn"), "True");
    EXPECT_TRUE(disk->HasKey("FPS"));
    EXPECT_EQ(disk->GetInt("FPS"), 0);
    // The first run must not create these keys: a reader can still tell a missing value from a
    // stored one.
    for (const char* untouched : {"coins", "CycleCount", "EnvNumber"}) EXPECT_FALSE(disk->HasKey(untouched)) << untouched;

    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(game::SimpleGUI::IsPause || game::SimpleGUI::isGameOver || game::SimpleGUI::isLevelclear);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.app().targetFrameRate(), 20);
    EXPECT_FALSE(shown("settingPanel"));
}

TEST_F(MainMenuTest, StoredSwitchesAreNormalisedToExactlyTrueOrFalse) {
    struct Case {
        const char* stored;
        const char* after;
    } cases[] = {{"True", "True"}, {"true", "True"}, {"False", "False"}, {"false", "True"}, {"on", "True"}};
    // Only the exact text "False" keeps a switch off. "false" in lower case and unknown words such
    // as "on" become "True".
    for (const Case& c : cases) {
        prefs().SetString("SoundOn", c.stored);
        prefs().SetString("MusicOn", c.stored);
        open(kMainMenu);
        EXPECT_EQ(reopened()->GetString("SoundOn"), c.after) << c.stored;
        EXPECT_EQ(reopened()->GetString("MusicOn"), c.after) << c.stored;
        // These objects sit inside the closed settings panel, so their own active flag is checked,
        // not whether they can be seen.
        EXPECT_EQ(on("soundOnObj"), std::string(c.after) == "True") << c.stored;
        EXPECT_EQ(on("soundOffObj"), std::string(c.after) != "True") << c.stored;
    }
}

TEST_F(MainMenuTest, BackTwiceOpensThenClosesTheQuitConfirmation) {
    open(kMainMenu);
    auto* rider = find("MenuPlayer");
    back();
    EXPECT_TRUE(game::MainMenuScript::isQuit);
    EXPECT_TRUE(shown("quitPanel"));
    EXPECT_FALSE(shown("Menupanel"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(eng::audio(engine).listenerVolume(), 0.0f);
    EXPECT_TRUE(engine.log().contains("quitFalse"));
    // Taken once the menu is already frozen, so any movement over the next five frames is a fault
    // of the freeze.
    const float z = rider->transform().position().z;
    frames(5);
    EXPECT_EQ(rider->transform().position().z, z) << "the figure stands still while the menu is frozen";

    back();
    EXPECT_FALSE(game::MainMenuScript::isQuit);
    EXPECT_FALSE(shown("quitPanel"));
    EXPECT_TRUE(shown("Menupanel"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(eng::audio(engine).listenerVolume(), 1.0f);
    EXPECT_TRUE(engine.log().contains("quitTrue"));
}

TEST_F(MainMenuTest, QuitConfirmationAnswers) {
    open(kMainMenu);
    back();
    EXPECT_TRUE(press("NoButton"));
    EXPECT_FALSE(game::MainMenuScript::isQuit);
    EXPECT_TRUE(shown("Menupanel"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // Answering no must undo the freeze without leaving a quit request behind.
    EXPECT_FALSE(engine.app().quitRequested());

    back();
    EXPECT_TRUE(press("YesButton"));
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(MainMenuTest, BackClosesTheSettingsBeforeItOpensTheQuitConfirmation) {
    open(kMainMenu);
    EXPECT_TRUE(press("SettingsButton"));
    EXPECT_TRUE(shown("settingPanel"));

    // One back press does one thing: with the settings open it closes them and leaves the time
    // scale at 1. It takes a second press to ask about quitting.
    back();
    EXPECT_FALSE(shown("settingPanel"));
    EXPECT_FALSE(game::MainMenuScript::isQuit);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);

    back();
    EXPECT_TRUE(game::MainMenuScript::isQuit);
    EXPECT_TRUE(shown("quitPanel"));
}

TEST_F(MainMenuTest, MusicSwitchedOffStaysOffWhenTheMenuOpensAgain) {
    open(kMainMenu);
    ASSERT_TRUE(musicPlaying());
    EXPECT_TRUE(press("SettingsButton"));
    // The button's name tells the present state, not the action: pressing MusicOnObj turns the
    // music off and brings up MusicOffObj in its place.
    EXPECT_TRUE(press("MusicOnObj"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(reopened()->GetString("MusicOn"), "False");

    open(kMainMenu);
    // A few more frames, so music that started late would be noticed too.
    frames(3);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(on("MusicOnObj"));
    EXPECT_TRUE(on("MusicOffObj"));

    // On again: playing, and saved.
    EXPECT_TRUE(press("SettingsButton"));
    EXPECT_TRUE(press("MusicOffObj"));
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(reopened()->GetString("MusicOn"), "True");
}

TEST_F(MainMenuTest, SoundSwitchSilencesTheClicks) {
    open(kMainMenu);
    EXPECT_TRUE(press("SettingsButton"));
    EXPECT_EQ(heard->oneShotCount("btnclick"), 1);
    // The press that turns the sound off must itself be silent: the click count is still 1 after
    // this press and after the closing one.
    EXPECT_TRUE(press("soundOnObj"));
    EXPECT_EQ(reopened()->GetString("SoundOn"), "False");
    EXPECT_TRUE(shown("soundOffObj"));
    EXPECT_TRUE(press("CloseSettings"));
    EXPECT_EQ(heard->oneShotCount("btnclick"), 1);
}

TEST_F(MainMenuTest, PlaySelectsLevelOneSavesAndOpensTheLoadingScreen) {
    // A value other than 1, so the check shows that PLAY overwrites the stored choice.
    prefs().SetInt("EnvNumber", 7);
    open(kMainMenu);
    EXPECT_TRUE(press("PlayButton"));
    EXPECT_EQ(reopened()->GetInt("EnvNumber"), 1);
    EXPECT_EQ(engine.scenes().activeIndex(), 2);
}

TEST_F(MainMenuTest, StoreLinkAndShareAreSeamsForNow) {
    open(kMainMenu);
    EXPECT_TRUE(press("MoreGamesButton"));
    EXPECT_TRUE(engine.log().contains("/store/apps/developer?id=Quillfen"));
    EXPECT_TRUE(press("ShareButton"));
    EXPECT_TRUE(engine.log().contains("share"));
}

TEST_F(MainMenuTest, RidingFigureLoopsOnceMoreThan30Point5Ahead) {
    open(kMainMenu);
    auto* mover = engine.FindObjectOfType<game::MenuplayerMove>();
    ASSERT_TRUE(mover && mover->player && mover->anim);
    const eng::AnimationState* ride = mover->anim->state(game::MenuplayerMove::kRideClip);
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(ride->enabled);
    EXPECT_EQ(ride->speed, 2.0f);
    EXPECT_EQ(mover->anim->wrapMode, eng::WrapMode::Loop);

    eng::Transform& t = mover->player->transform();
    const glm::vec3 start = mover->startPos;
    // The figure moves 2.5 units per second, or 0.125 per frame. At exactly 30.5 it still moves,
    // to 30.625; the next frame finds it past the limit and puts it back at the start without a
    // step; the frame after that moves it 0.125 again.
    t.setPosition(start + glm::vec3(0.0f, 0.0f, 30.5f));
    frames(1);
    EXPECT_NEAR(t.position().z - start.z, 30.5f + 2.5f * kFrame, 1e-4) << "at exactly 30.5 it rides on";
    frames(1);
    EXPECT_EQ(t.position(), start);
    frames(1);
    EXPECT_NEAR(t.position().z - start.z, 2.5f * kFrame, 1e-5);
}

// The settings dialog's links open the game's store pages and the privacy policy of the ad
// configuration, through the address opener.
TEST_F(MainMenuTest, SettingsLinksOpenTheStorePagesAndThePrivacyPolicy) {
    auto* opener = dynamic_cast<eng::RecordingUrlOpener*>(&eng::urlOpener(engine));
    ASSERT_NE(opener, nullptr);
    // The game's own ad configuration, from the source tree.
    engine.addService(std::make_unique<eng::AssetFolder>(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets"));
    open(1);
    EXPECT_FALSE(press("PrivacyButton")) << "inside the closed settings";
    EXPECT_TRUE(press("SettingsButton"));
    for (const char* link : {"RateButton", "StoreButton", "PrivacyButton"}) EXPECT_TRUE(press(link)) << link;
    // The whole list is compared, so the refused press on the closed settings must not have opened
    // an address, and the three links must come in the order of the presses.
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.quillfen.bikerace&showAllReviews=true",
                  "https://play.google.com/store/apps/details?id=com.quillfen.bikerace",
                  "https://quillfen.example.com/privacy"}));
}

// SHARE and MORE GAMES say what they did: on a desktop the link is on the clipboard.
TEST_F(MainMenuTest, ShareAndMoreGamesSayWhatTheyDid) {
    open(1);
    const std::pair<const char*, const char*> cases[] = {
        {"ShareButton", "The game's link is copied: paste it to a friend"},
        {"MoreGamesButton", "The maker's games are open in your browser"},
    };
    // Both buttons write to the same notice, so the second text has to replace the first while
    // that is still showing.
    for (const auto& [button, words] : cases) {
        EXPECT_TRUE(press(button));
        ASSERT_TRUE(shown("MenuNotice")) << button;
        EXPECT_EQ(component<eng::Text>("MenuNotice")->text, words);
    }
    // 70 frames after the last press, the notice must have gone away by itself.
    seconds(3.5);
    EXPECT_FALSE(shown("MenuNotice"));
}

}  // namespace
}  // namespace menutest
