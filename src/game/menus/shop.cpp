#include "game/menus/shop.h"

#include <string>

#include "game/ads/AdsController.h"
#include "game/menus/ShowHide.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
constexpr const char* kOwned = "true";  // the owned flags are lower case
}

void shop::playSound() {
    if (soundOn(*this) && audio) audio->PlayOneShot(btnclickSound);
}

void shop::Start() {
    instance = this;
    auto& store = prefs(*this);
    setShown(Fpstext, store.GetInt("FPS") == 1);
    GetStatus();
    notenoughCash = false;

    audio = GetComponent<eng::AudioSource>();
    engine().time().setTimeScale(1.0f);
    isShop = true;

    rd = playerBody ? playerBody->GetComponent<eng::MeshRenderer>() : nullptr;
    paint(newTexture1);

    // Every run of the app starts the shop with bicycle 1 on display.
    if (FirstTime) {
        store.SetInt("CycleCount", 1);
        store.Save();
        FirstTime = false;
    }

    showBuyOrGoOn("cycleA", buy_Btn2, next_Btn2);
    showBuyOrGoOn("cycleB", buy_Btn3, next_Btn3);
    Cash = store.GetInt("coins");
    // Left and Right browse the bicycles while the arrows are on the screen; Tab moves the ring.
    eng::ui(engine()).focus().setSideButtons(prevArrow.get(), nextArrow.get());
    playAnim();
    if (musicOn(*this) && audio) audio->Play();
}

void shop::showBuyOrGoOn(const char* ownedKey, const eng::Ref<eng::GameObject>& buyButton,
                         const eng::Ref<eng::GameObject>& goOn) {
    const bool owned = prefs(*this).GetString(ownedKey) == kOwned;
    setShown(buyButton, !owned);
    setShown(goOn, owned);
}

void shop::Update() {
    if (notenoughCash) {
        setShown(nocash, true);
        if (nocash)
            if (auto* a = nocash->GetComponent<eng::Animation>()) a->Play();
        watch_video();
        notenoughCash = false;
    }
    // While the free-coins video is up, the back key is the advert's, not the shop's.
    if (eng::input(engine()).backDown() && !eng::ui(engine()).modalShown()) Back_Func();

    showScreens();
    showBicycle();
    pollWatchFailure();

    auto& store = prefs(*this);
    setText(coinText, store.GetInt("coins"));
    const int bicycle = store.GetInt("CycleCount");
    if (store.GetString("cycleA") == kOwned && bicycle == 2) {
        setShown(buy_Btn2, false);
        setShown(next_Btn2, true);
    }
    if (store.GetString("cycleB") == kOwned && bicycle == 3) {
        setShown(buy_Btn3, false);
        setShown(next_Btn3, true);
    }
    if (store.GetString("GetCash") == "True") handOverCash();
}

void shop::showScreens() {
    if (isShop) {
        isModeScreen = false;
        setShown(shopPanel, true);
        setShown(Bg, true);
        setShown(ModeScreenPanel, false);
    } else if (isModeScreen) {
        setShown(shopPanel, false);
        setShown(Bg, false);
        setShown(ModeScreenPanel, true);
    }
}

void shop::showBicycle() {
    auto& store = prefs(*this);
    switch (store.GetInt("CycleCount")) {
        case 1:
            price = 0;
            paint(newTexture1);
            showSpecs(1);
            break;
        case 2:
            price = store.GetString("cycleA") == kOwned ? 0 : kPriceBike2;
            setText(price_1, price);
            paint(newTexture2);
            showSpecs(2);
            break;
        case 3:
            price = store.GetString("cycleB") == kOwned ? 0 : kPriceBike3;
            setText(price_2, price);
            paint(newTexture3);
            showSpecs(3);
            break;
        default: break;  // no such bicycle: the display stays as it is
    }
}

void shop::paint(const std::shared_ptr<eng::Texture>& texture) {
    if (rd) rd->ownMaterial().mainTexture = texture;
}

void shop::showSpecs(int bicycle) {
    setShown(Specspanel_1, bicycle == 1);
    setShown(Specspanel_2, bicycle == 2);
    setShown(Specspanel_3, bicycle == 3);
}

void shop::setText(const eng::Ref<eng::Text>& text, int value) {
    if (text) text->text = std::to_string(value);
}

// A hand-over never lowers the balance: coins earned since the shop took its copy (a rewarded
// video, say) stay with the player.
void shop::handOverCash() {
    auto& store = prefs(*this);
    setShown(VideoPanel, false);
    if (Cash > store.GetInt("coins")) store.SetInt("coins", Cash);
    store.SetString("GetCash", "False");
    store.Save();
}

void shop::next_arrow() { stepBicycle(2, 3, 1); }
void shop::prev_arrow() { stepBicycle(3, 1, 2); }

// Moves "CycleCount" on: nextN is the bicycle that follows bicycle N.
void shop::stepBicycle(int next1, int next2, int next3) {
    playSound();
    Invoke(&shop::playAnim, 0.0f);
    auto& store = prefs(*this);
    const int now = store.GetInt("CycleCount");
    const int next = now == 1 ? next1 : now == 2 ? next2 : now == 3 ? next3 : 0;
    if (next == 0) return;
    store.SetInt("CycleCount", next);
    store.Save();
}

void shop::playAnim() {
    if (player)
        if (auto* a = player->GetComponent<eng::Animation>()) a->Play();
}

void shop::Buy2_Func() { buy("cycleA", 2, buy_Btn2, next_Btn2); }
void shop::Buy3_Func() { buy("cycleB", 3, buy_Btn3, next_Btn3); }

// Charges the price of the bicycle on display; the scene only lets a buy button be pressed while
// its own bicycle is the one on display. A bought bicycle is free from that moment: a second press
// in the same frame (two fingers) finds nothing to pay, and the buy button is gone at once.
void shop::buy(const char* ownedKey, int bicycle, const eng::Ref<eng::GameObject>& buyButton,
               const eng::Ref<eng::GameObject>& goOn) {
    auto& store = prefs(*this);
    Cash = store.GetInt("coins");
    playSound();
    if (price < 1) return;
    if (Cash >= price) {
        Cash -= price;
        store.SetInt("coins", Cash);
        store.SetString(ownedKey, kOwned);
        store.Save();
        price = 0;
        setShown(buyButton, false);
        setShown(goOn, true);
        if (boughtText) boughtText->text = "BICYCLE " + std::to_string(bicycle) + " IS YOURS!";
        setShown(boughtNotice, false);  // shown anew: its timer starts again
        setShown(boughtNotice, true);
    } else {
        notenoughCash = true;
    }
}

void shop::watch_video() {
    playSound();
    setShown(VideoPanel, true);
}

void shop::No_Func() {
    playSound();
    setShown(VideoPanel, false);
}

// The rewarded video itself is shown by the ad facade, which credits the coins when it finishes.
void shop::yes_Func() {
    playSound();
    if (auto* ads = AdsController::Instance(engine())) {
        ads->ShowOrvaneRewardedvideo();
        return;
    }
    // No ad facade in this run: the same notice as when no video is ready.
    setShown(InternetPanel, true);
    setShown(VideoPanel, false);
}

void shop::Back_Func() {
    playSound();
    if (isModeScreen) {
        isModeScreen = false;
        isShop = true;
    } else if (isShop) {
        engine().scenes().LoadScene(kBootScene);
    }
}

}  // namespace game
