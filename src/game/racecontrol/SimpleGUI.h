#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace eng {
class Animation;
class AudioClip;
class AudioSource;
class Image;
class MeshRenderer;
class Text;
struct Material;
struct Texture;
}  // namespace eng

namespace game {

// The race controller: sets the race up for the chosen level and bicycle, then follows the shared
// race flags every frame (music, revive bar, back key, revive, the hand-over to the end screens).
// The buttons of the race screens call its public operations.
class SimpleGUI : public eng::Component {
public:
    // Class-wide race flags: the phases of a race follow from these.
    static inline bool IsPause = false;
    static inline bool isGameOver = false;
    static inline bool isLevelclear = false;
    static inline bool isStop = false;
    static inline bool isRevive = false;
    static inline bool isRevived = false;
    static inline bool isWatchVideo = false;
    static inline int reviveCount = 0;
    // One free revive per run of the app.
    static inline bool firstTime = true;

    // Scene references, set by the scene builder.
    eng::Ref<eng::GameObject> pausePanel;
    eng::Ref<eng::GameObject> gmOvrpanel;
    eng::Ref<eng::GameObject> LvlClearPanel;
    // The end screens' lines under their titles (the level and the coins the race won) and the
    // game-over tip, written when their screen opens.
    eng::Ref<eng::Text> gameOverHint;
    eng::Ref<eng::Text> levelClearHint;
    eng::Ref<eng::Text> gameOverTip;
    eng::Ref<eng::GameObject> idlePanel;
    eng::Ref<eng::GameObject> VideoPanel;
    // Shown when the video offer's yes finds no video ready (it closes itself).
    eng::Ref<eng::GameObject> noVideoNotice;
    eng::Ref<eng::GameObject> lifeBar;
    eng::Ref<eng::Image> fillBarImg;
    eng::Ref<eng::GameObject> speedPanel;
    eng::Ref<eng::GameObject> distPanel;
    eng::Ref<eng::GameObject> posPanel;
    eng::Ref<eng::GameObject> statsPanel;
    eng::Ref<eng::GameObject> buttonPanel;
    eng::Ref<eng::GameObject> CompleteBar;
    eng::Ref<eng::GameObject> FailBar;
    eng::Ref<eng::GameObject> Fpstext;
    eng::Ref<eng::GameObject> BgMusic;
    std::shared_ptr<eng::AudioClip> btnclickSound;
    eng::Ref<eng::GameObject> track1;
    eng::Ref<eng::GameObject> track2;
    eng::Ref<eng::GameObject> track3;
    std::shared_ptr<eng::Material> coldskybox;
    std::shared_ptr<eng::Material> hotskybox;
    eng::Ref<eng::GameObject> trafficlight;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> finishLine;
    eng::Ref<eng::GameObject> Racer;
    eng::Ref<eng::GameObject> playerBody;
    std::shared_ptr<eng::Texture> newTexture1;
    std::shared_ptr<eng::Texture> newTexture2;
    std::shared_ptr<eng::Texture> newTexture3;
    // How long the revive offer stays open, in seconds of game time.
    float time = 5.0f;

    // Found at setup.
    int lvlNumber = 0;
    eng::Ref<eng::AudioSource> audio;
    eng::Ref<eng::Animation> anim;
    eng::Ref<eng::MeshRenderer> rd;
    bool doOnce = false;
    bool once = false;
    bool isActiveFailBar = false;
    bool isActiveFail = false;
    bool isActiveCompleteBar = false;
    bool isActiveComplete = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void reset_coin_boost();

    // Buttons of the race screens.
    void pause_Func();
    void resume_Func();
    void restart_Func();
    void home();
    void loadNextLevel();
    void AutoReload();
    void watch_video();
    void close_Func();
    void yes_Func();
    void No_Func();
    // Shows the end-screen buttons; an animation of the end screens may call it.
    void load4();

    // Start lights, by delayed call.
    void enable2();
    void enable1();
    void enablestart();

    // End-screen openers and the revive.
    void isGameover();
    void isGamecomplete();
    void resetBool();
    void Revive_Func();
    eng::Sequence flashPlayer();

private:
    void warnMissingReferences();
    void setupLevel();
    void setupBicycle();
    void hideBanner();
    void pollReviveBar();
    void pollBackKey();
    void pollWatchedVideo();
    void pollGameOver();
    void pollLevelClear();
    void setFill(float fill);

    void clickSound();
    void writeEndLines(const eng::Ref<eng::Text>& line, const std::string& outcome);
    // Adds the race's gold coins to the saved balance, once per race scene.
    void bankCoins();
    void sendLevelEvent(const char* name);
    void switchRiderSound(bool on, bool play);
    void riderSoundOnAgain();
    void hideBoostEffect();

    static void setActive(const eng::Ref<eng::GameObject>& object, bool active);
    static void setChildActive(const eng::Ref<eng::GameObject>& object, int child, bool active);

    // The revive bar's fill, mirrored to fillBarImg.
    float reviveFill_ = 0.0f;
    // Leaving the race twice in one frame (two taps) must not bank the coins twice.
    bool coinsBanked_ = false;
};

}  // namespace game
