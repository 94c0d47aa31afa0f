/*
 * Runs the main menu from stored switches and a few flags. Start brings the switches to known
 * values and clears flags that outlive a scene; after that Update redraws the switch icons, the
 * music and the settings panel from that state in each frame. The button handlers change a flag or
 * a stored value, and some also show the result at once. The back key is polled from Update too,
 * and shares the freezing of time and sound with the quit panel's NO.
 */
#include "game/menus/MainMenuScript.h"

#include "game/menus/ShowHide.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/Ghosts.h"
#include "game/state/Prefs.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
// The maker's page in the app store.
constexpr const char* kStoreAddress = "https://play.google.com";
constexpr const char* kDeveloperPage = "/store/apps/developer";
// moreFunc joins this into the query unescaped, so a name with a space or an ampersand would have
// to be percent-encoded here.
constexpr const char* kDeveloperName = "Quillfen";
}  // namespace

void MainMenuScript::Awake() {
    audio = GetComponent<eng::AudioSource>();
    // Stays null when the scene names no music object, which is why each use of Bgaudio checks it
    // first.
    Bgaudio = game_audio ? game_audio->GetComponent<eng::AudioSource>() : nullptr;
}

void MainMenuScript::playSound() {
    if (soundOn(*this) && audio) audio->PlayOneShot(btnclickSound);
}

void MainMenuScript::Start() {
    auto& store = prefs(*this);
    // The frame-rate counter starts hidden on every visit to the menu.
    store.SetInt("FPS", 0);

    isSetting = false;
    setShown(settingPanel, false);
    // Arms the music: the first Update that finds the switch at "True" starts it and clears this
    // flag.
    playmusiconce = true;

    // These flags are static and keep their values across scene loads, so a race left while paused
    // or lost would otherwise still count as such.
    SimpleGUI::isLevelclear = false;
    SimpleGUI::IsPause = false;
    SimpleGUI::isGameOver = false;

    setMenuFrozen(false);
    isQuit = false;

    // Has to run before the switches are read: Update compares with the exact words, and an empty
    // "MusicOn" would match neither branch, so the music would be neither started nor stopped.
    normaliseSwitches();
    SoundOn = soundOn(*this);
    setShown(MusicOnObj, musicOn(*this));
}

// After this the switches hold exactly "True" or "False": empty and unknown values mean on.
void MainMenuScript::normaliseSwitches() {
    auto& store = prefs(*this);
    if (store.GetString("SoundOn").empty()) store.SetString("SoundOn", "True");
    // Only the exact word "False" counts as off; "false" or "0" becomes "True".
    store.SetString("SoundOn", store.GetString("SoundOn") == "False" ? "False" : "True");
    store.Save();
    store.SetString("MusicOn", store.GetString("MusicOn") == "False" ? "False" : "True");
    // The ghost's switch is on until it is first switched: only a value of neither kind is mended,
    // so saves of older games do not grow by it.
    if (const std::string ghost = store.GetString(Ghosts::kSettingKey); !ghost.empty() && ghost != "False")
        store.SetString(Ghosts::kSettingKey, "True");
    store.Save();
}

void MainMenuScript::Update() {
    auto& store = prefs(*this);
    const bool sound = store.GetString("SoundOn") == "True";
    setShown(soundOnObj, sound);
    setShown(soundOffObj, !sound);
    const bool ghost = Ghosts::on(store);
    setShown(ghostOnObj, ghost);
    setShown(ghostOffObj, !ghost);

    const std::string music = store.GetString("MusicOn");
    if (music == "True") {
        setShown(MusicOnObj, true);
        setShown(MusicOffObj, false);
        // Without the flag Play would be called in every frame while the music is on.
        if (playmusiconce) {
            eng::audio(engine()).setListenerVolume(1.0f);
            if (Bgaudio) Bgaudio->Play();
            playmusiconce = false;
        }
    } else if (music == "False") {
        setShown(MusicOnObj, false);
        setShown(MusicOffObj, true);
        if (Bgaudio) Bgaudio->Stop();
    }

    // Polled before the panel is drawn, so settings closed by the back key disappear in the same
    // frame.
    pollBackKey();
    setShown(settingPanel, isSetting);
}

void MainMenuScript::pollBackKey() {
    if (eng::ui(engine()).modalShown()) return;  // the advert on top takes the key
    if (!eng::input(engine()).backDown()) return;
    // With the settings closed, the key opens the quit question and a second press takes it back;
    // with them open, it only closes them.
    if (!isSetting) {
        engine().log().debug(std::string("quit") + (isQuit ? "True" : "False"));
        isQuit = !isQuit;
        setShown(Menupanel, !isQuit);
        setShown(quitPanel, isQuit);
        setMenuFrozen(isQuit);
        if (isQuit) eng::ui(engine()).focus().preferFirst(quitNo.get());
    } else if (!isQuit) {
        isSetting = false;
        setShown(settingPanel, false);
    }
}

// The quit confirmation freezes the menu and silences it.
void MainMenuScript::setMenuFrozen(bool frozen) {
    engine().time().setTimeScale(frozen ? 0.0f : 1.0f);
    eng::audio(engine()).setListenerVolume(frozen ? 0.0f : 1.0f);
}

void MainMenuScript::playfunc() {
    playSound();
    auto& store = prefs(*this);
    store.SetInt("EnvNumber", 1);
    store.Save();
    // Play relies on the build order: InitializeAds opens the menu as scene 1, so this loads scene
    // 2.
    engine().scenes().LoadScene(engine().scenes().activeIndex() + 1);
}

// Opening addresses in the browser comes with the store links; until then the address is logged.
void MainMenuScript::moreFunc() {
    playSound();
    const std::string address = std::string(kStoreAddress) + kDeveloperPage + "?id=" + kDeveloperName;
    const bool opened = eng::urlOpener(engine()).OpenURL(address, engine().log());
    tell(opened ? "The maker's games are open in your browser" : "The maker's page could not be opened");
}

void MainMenuScript::shareFunc() {
    playSound();
    // A desktop has no share sheet: the link goes on the clipboard.
    const bool desktop = dynamic_cast<eng::DesktopJavaBridge*>(&eng::javaBridge(engine())) != nullptr;
    tell(desktop ? "The game's link is copied: paste it to a friend" : "Choose where to share the game's link");
}

// Shown anew, so that its timer starts again.
void MainMenuScript::tell(const std::string& words) {
    eng::Text* line = notice.get();
    if (!line) return;
    line->text = words;
    line->gameObject().SetActive(false);
    line->gameObject().SetActive(true);
}

void MainMenuScript::settingFunc() {
    playSound();
    // Only the flag turns here; Update shows or hides the panel to match.
    isSetting = !isSetting;
}

void MainMenuScript::close_Btn() {
    playSound();
    isSetting = false;
    isQuit = false;
    setShown(settingPanel, false);
    setShown(Menupanel, true);
}

void MainMenuScript::ToggleSound() {
    engine().log().debug("sound clicked");
    // Flips the member copy that Start read from the store, then writes it back, so the two must
    // stay in step.
    SoundOn = !SoundOn;
    setShown(soundOnObj, SoundOn);
    setShown(soundOffObj, !SoundOn);
    auto& store = prefs(*this);
    store.SetString("SoundOn", SoundOn ? "True" : "False");
    store.Save();
}

void MainMenuScript::ToggleGhost() {
    auto& store = prefs(*this);
    const bool on = !Ghosts::on(store);
    store.SetString(Ghosts::kSettingKey, on ? "True" : "False");
    store.Save();
    setShown(ghostOnObj, on);
    setShown(ghostOffObj, !on);
}

// Pressed while the music is on, so it switches the music off; musicOffFunc is the reverse. The
// stored value is tested first, so a repeated press changes only the icons.
void MainMenuScript::musicOnFunc() {
    auto& store = prefs(*this);
    if (store.GetString("MusicOn") == "True") {
        if (Bgaudio) Bgaudio->Stop();
        store.SetString("MusicOn", "False");
        store.Save();
    }
    setShown(MusicOnObj, false);
    setShown(MusicOffObj, true);
}

void MainMenuScript::musicOffFunc() {
    engine().log().debug("clicked");
    auto& store = prefs(*this);
    if (store.GetString("MusicOn") == "False") {
        if (Bgaudio) Bgaudio->Play();
        store.SetString("MusicOn", "True");
        store.Save();
    }
    setShown(MusicOnObj, true);
    setShown(MusicOffObj, false);
}

void MainMenuScript::Yes_Func() {
    playSound();
    engine().app().Quit();
}

// Undoes each step pollBackKey took when it opened the question.
void MainMenuScript::No_Func() {
    playSound();
    setShown(Menupanel, true);
    setShown(quitPanel, false);
    setMenuFrozen(false);
    isQuit = false;
}

}  // namespace game
