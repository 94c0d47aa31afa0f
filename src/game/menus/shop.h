#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/replay/Watching.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class MeshRenderer;
class Text;
struct Texture;
}  // namespace eng

namespace game {

// The "Shop" scene's one component: the bike shop (browse, buy, the video offer for coins) and the
// mode screen (knockout button and the level buttons). Two screens, chosen by isShop/isModeScreen.
class shop : public eng::Component {
public:
    static inline eng::Ref<shop> instance;
    static inline bool isShop = false;
    static inline bool isModeScreen = false;
    static inline int Cash = 0;
    static inline bool FirstTime = true;
    static inline bool notenoughCash = false;

    static constexpr int kPriceBike2 = 100;
    static constexpr int kPriceBike3 = 300;
    static constexpr int kRaceScene = 3;
    static constexpr int kBootScene = 0;

    // Scene references, set by the scene builder.
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> playerBody;
    std::shared_ptr<eng::Texture> newTexture1;
    std::shared_ptr<eng::Texture> newTexture2;
    std::shared_ptr<eng::Texture> newTexture3;
    eng::Ref<eng::GameObject> shopPanel;
    // The arrows beside the bicycle: the Left and Right keys press them.
    eng::Ref<eng::Button> prevArrow, nextArrow;
    eng::Ref<eng::GameObject> Bg;
    eng::Ref<eng::GameObject> ModeScreenPanel;
    eng::Ref<eng::GameObject> Specspanel_1;
    eng::Ref<eng::GameObject> Specspanel_2;
    eng::Ref<eng::GameObject> Specspanel_3;
    eng::Ref<eng::GameObject> buy_Btn2;
    eng::Ref<eng::GameObject> buy_Btn3;
    eng::Ref<eng::GameObject> next_Btn;  // bicycle 1's go-on button; no code touches it
    eng::Ref<eng::GameObject> next_Btn2;
    eng::Ref<eng::GameObject> next_Btn3;
    eng::Ref<eng::Text> coinText;
    eng::Ref<eng::Text> price_1;
    eng::Ref<eng::Text> price_2;
    eng::Ref<eng::GameObject> nocash;
    eng::Ref<eng::GameObject> VideoPanel;
    eng::Ref<eng::GameObject> InternetPanel;
    // Says that the bicycle just bought is the player's; it hides itself after a moment.
    eng::Ref<eng::GameObject> boughtNotice;
    eng::Ref<eng::Text> boughtText;
    std::shared_ptr<eng::AudioClip> btnclickSound;
    eng::Ref<eng::GameObject> Fpstext;
    // Mode screen: entry j belongs to level j + 2.
    std::vector<eng::Ref<eng::Button>> lockbutton;
    std::vector<eng::Ref<eng::GameObject>> LevelText;
    // Shown when a level has a kept best race to watch: the button plays the chosen one, the
    // line under it names it, the arrows beside it choose among the kept ones.
    eng::Ref<eng::GameObject> WatchButton;
    eng::Ref<eng::Text> WatchLevel;
    eng::Ref<eng::GameObject> WatchPrev, WatchNext;

    // Found at start.
    eng::Ref<eng::MeshRenderer> rd;
    eng::Ref<eng::AudioSource> audio;
    // The price of the bicycle on display; 0 when it is free or owned.
    int price = 0;

    void Start() override;
    void Update() override;

    // Bike shop buttons.
    void prev_arrow();
    void next_arrow();
    void Buy2_Func();
    void Buy3_Func();
    void watch_video();
    void yes_Func();
    void No_Func();
    void Back_Func();
    // Target of a delayed call.
    void playAnim();

    // Mode screen buttons.
    void BoolOff();
    void BoolOn();
    void Levelindex(int Levelvalue);
    void Knockout_Mode();
    void next_Func();
    void GetStatus();
    // Watches the kept best race chosen beside knockout.
    void Watch_Func();
    void Watch_Prev();
    void Watch_Next();
    // The level whose kept race WATCH BEST plays; 0 when none is kept.
    int watchLevel() const;
    // What the line under WATCH BEST says of a kept race: "LEVEL 3 - BEST 48.6 s".
    static std::string watchLine(const Watching::Kept& race);

private:
    void playSound();
    void showBuyOrGoOn(const char* ownedKey, const eng::Ref<eng::GameObject>& buy,
                       const eng::Ref<eng::GameObject>& goOn);
    void showScreens();
    void showBicycle();
    void paint(const std::shared_ptr<eng::Texture>& texture);
    void showSpecs(int bicycle);
    static void setText(const eng::Ref<eng::Text>& text, int value);
    void buy(const char* ownedKey, int bicycle, const eng::Ref<eng::GameObject>& buyButton,
             const eng::Ref<eng::GameObject>& goOn);
    void stepBicycle(int next1, int next2, int next3);
    void handOverCash();
    void loadRace();
    // Finds the kept races again and shows the picker for them, keeping the choice if it is still there.
    void showWatchPicker(int wanted);
    void stepWatch(int by);
    // A chosen race that the run could not play.
    void pollWatchFailure();

    std::vector<Watching::Kept> kept_;
    size_t watchChoice_ = 0;
};

}  // namespace game
