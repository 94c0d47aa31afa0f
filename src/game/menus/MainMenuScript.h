#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace eng {
class Text;
}

namespace game {

// The main menu: Play, the settings panel with the sound, music and ghost switches, the maker's page,
// share, the background music and the quit confirmation behind the back key.
class MainMenuScript : public eng::Component {
public:
    // The quit confirmation is open.
    static inline bool isQuit = false;

    // Scene references, set by the scene builder.
    std::shared_ptr<eng::AudioClip> btnclickSound;
    eng::Ref<eng::GameObject> game_audio;
    eng::Ref<eng::GameObject> Menupanel;
    eng::Ref<eng::GameObject> quitPanel;
    // The quit question's NO: where the keyboard's focus starts, so that no key quits at once.
    eng::Ref<eng::Button> quitNo;
    eng::Ref<eng::GameObject> settingPanel;
    eng::Ref<eng::GameObject> soundOnObj;
    eng::Ref<eng::GameObject> soundOffObj;
    eng::Ref<eng::GameObject> MusicOnObj;
    eng::Ref<eng::GameObject> MusicOffObj;
    eng::Ref<eng::GameObject> ghostOnObj;
    eng::Ref<eng::GameObject> ghostOffObj;
    // A line that says what SHARE and MORE GAMES did; its object hides itself after a moment.
    eng::Ref<eng::Text> notice;

    // Found when the component is created.
    eng::Ref<eng::AudioSource> audio;
    eng::Ref<eng::AudioSource> Bgaudio;

    bool playmusiconce = false;
    bool SoundOn = false;
    bool isSetting = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void playfunc();
    void moreFunc();
    void shareFunc();
    void settingFunc();
    void close_Btn();
    void ToggleSound();
    void musicOnFunc();
    void musicOffFunc();
    void ToggleGhost();
    void Yes_Func();
    void No_Func();

private:
    void playSound();
    void tell(const std::string& words);
    void normaliseSwitches();
    void pollBackKey();
    void setMenuFrozen(bool frozen);
};

}  // namespace game
