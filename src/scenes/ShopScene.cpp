// "Shop": the bike shop and, behind the go-on buttons, the mode screen with the level buttons.
#include <string>

#include "game/ads/BannerCall.h"
#include "game/menus/HideAfterDelay.h"
#include "game/menus/TargetedFPS.h"
#include "game/menus/shop.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using namespace kit::colour;
constexpr int kLevels = 10;
constexpr float kShowcaseSeconds = 1.2f;

// The bicycle on display turns once around when it is shown.
void buildDisplay(eng::Engine& engine, game::shop& s) {
    kit::camera(engine, {0.0f, 1.3f, -4.2f}, {8.0f, 0.0f, 0.0f});
    kit::box(engine, nullptr, "Stage", {-1.1f, -0.05f, 0.0f}, {2.6f, 0.1f, 2.6f}, {0.85f, 0.85f, 0.9f, 1.0f});

    const kit::RiderFigure figure = kit::riderFigure(engine, nullptr, "ShopPlayer", {-1.1f, 0.0f, 0.0f}, kRed);
    figure.root->transform().setLocalEulerAngles({0.0f, 300.0f, 0.0f});
    auto& anim = figure.racer->AddComponent<eng::Animation>();
    anim.AddClip({"Showcase", kShowcaseSeconds,
                  [](eng::GameObject& racer, float t) {
                      racer.transform().setLocalEulerAngles({0.0f, 360.0f * t / kShowcaseSeconds, 0.0f});
                      kit::poseRiding(racer, t);
                  },
                  eng::WrapMode::Once});
    anim.setDefaultClip("Showcase");
    anim.playAutomatically = false;

    s.player = figure.racer;
    s.playerBody = figure.body;
    s.newTexture1 = eng::Texture::solid("Paint1", kRed);
    s.newTexture2 = eng::Texture::solid("Paint2", kBlue);
    s.newTexture3 = eng::Texture::solid("Paint3", kGold);
}

eng::GameObject& modal(eng::Engine& engine, eng::GameObject& ui, const std::string& name, const std::string& message,
                       glm::vec2 size) {
    auto& root = kit::group(engine, ui, name);
    kit::button(engine, root, name + "Shade", "", {0.0f, 0.0f}, {1280.0f, 720.0f}, kShade);
    kit::image(engine, root, name + "Box", {0.0f, 0.0f}, size, kPanel);
    kit::text(engine, root, name + "Message", message, {0.0f, size.y * 0.5f - 80.0f}, {size.x - 60.0f, 110.0f}, 32);
    root.SetActive(false);
    return root;
}

struct Bicycle {
    int number;
    const char* speed;
    const char* boost;
};

// A bicycle's spec panel; its buy and go-on buttons live inside it, so they can only be pressed
// while their own bicycle is on display.
eng::GameObject& specPanel(eng::Engine& engine, eng::GameObject& parent, const Bicycle& b) {
    const std::string n = std::to_string(b.number);
    auto& panel = kit::image(engine, parent, "Specspanel_" + n, {320.0f, 0.0f}, {440.0f, 430.0f}, kPanel).gameObject();
    kit::text(engine, panel, "Name", "BICYCLE " + n, {0.0f, 165.0f}, {400.0f, 60.0f}, 40, kGold);
    kit::text(engine, panel, "Speed", std::string("Top speed   ") + b.speed, {0.0f, 90.0f}, {400.0f, 50.0f}, 30);
    kit::text(engine, panel, "Boost", std::string("Boost       ") + b.boost, {0.0f, 40.0f}, {400.0f, 50.0f}, 30);
    return panel;
}

// The price sits above the buy button and goes with it once the bicycle is owned.
eng::Text& priceRow(eng::Engine& engine, eng::GameObject& buyButton, const std::string& name) {
    kit::text(engine, buyButton, "PriceLabel", "Price", {-90.0f, 110.0f}, {160.0f, 50.0f}, 30);
    kit::image(engine, buyButton, "PriceCoin", {10.0f, 110.0f}, {34.0f, 34.0f}, kWhite, kit::discTexture("Coin", kGold));
    return kit::text(engine, buyButton, name, "", {90.0f, 110.0f}, {140.0f, 50.0f}, 32, kGold);
}

void buildBikeShop(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& bg = kit::group(engine, ui, "Bg");
    kit::image(engine, bg, "TopBar", {0.0f, 315.0f}, {1280.0f, 90.0f}, kInk);
    kit::image(engine, bg, "BottomBar", {0.0f, -325.0f}, {1280.0f, 70.0f}, kInk);

    auto& panel = kit::group(engine, ui, "shopPanel");
    kit::text(engine, panel, "Title", "BIKE SHOP", {0.0f, 315.0f}, {600.0f, 80.0f}, 52);
    kit::button(engine, panel, "BackButton", "BACK", {-540.0f, 315.0f}, {170.0f, 64.0f}, kRed)
        .bind(s, &game::shop::Back_Func);
    kit::image(engine, panel, "CoinIcon", {450.0f, 315.0f}, {44.0f, 44.0f}, kWhite, kit::discTexture("Coin", kGold));
    s.coinText = kit::text(engine, panel, "coinText", "0", {540.0f, 315.0f}, {150.0f, 60.0f}, 36, kGold);
    kit::button(engine, panel, "FreeCoinsButton", "+50 FREE", {290.0f, 315.0f}, {190.0f, 64.0f}, kGreen, 28)
        .bind(s, &game::shop::watch_video);

    kit::button(engine, panel, "prev_arrow", "<", {-590.0f, 0.0f}, {80.0f, 140.0f}, kOrange, 60)
        .bind(s, &game::shop::prev_arrow);
    kit::button(engine, panel, "next_arrow", ">", {590.0f, 0.0f}, {80.0f, 140.0f}, kOrange, 60)
        .bind(s, &game::shop::next_arrow);

    auto& spec1 = specPanel(engine, panel, {1, "**", "*"});
    kit::text(engine, spec1, "Owned", "Yours", {0.0f, -40.0f}, {300.0f, 50.0f}, 30, kGreen);
    auto& go1 = kit::button(engine, spec1, "next_Btn", "GO ON", {0.0f, -150.0f}, {240.0f, 80.0f}, kGreen, 36);
    go1.bind(s, &game::shop::BoolOff);

    auto& spec2 = specPanel(engine, panel, {2, "***", "**"});
    auto& buy2 = kit::button(engine, spec2, "buy_Btn2", "BUY", {0.0f, -150.0f}, {240.0f, 80.0f}, kOrange, 36);
    s.price_1 = priceRow(engine, buy2.gameObject(), "price_1");
    buy2.bind(s, &game::shop::Buy2_Func);
    auto& go2 = kit::button(engine, spec2, "next_Btn2", "GO ON", {0.0f, -150.0f}, {240.0f, 80.0f}, kGreen, 36);
    go2.bind(s, &game::shop::BoolOff);

    auto& spec3 = specPanel(engine, panel, {3, "****", "***"});
    auto& buy3 = kit::button(engine, spec3, "buy_Btn3", "BUY", {0.0f, -150.0f}, {240.0f, 80.0f}, kOrange, 36);
    s.price_2 = priceRow(engine, buy3.gameObject(), "price_2");
    buy3.bind(s, &game::shop::Buy3_Func);
    auto& go3 = kit::button(engine, spec3, "next_Btn3", "GO ON", {0.0f, -150.0f}, {240.0f, 80.0f}, kGreen, 36);
    go3.bind(s, &game::shop::BoolOff);
    spec2.SetActive(false);
    spec3.SetActive(false);

    s.Bg = bg;
    s.shopPanel = panel;
    s.Specspanel_1 = spec1;
    s.Specspanel_2 = spec2;
    s.Specspanel_3 = spec3;
    s.next_Btn = go1.gameObject();
    s.buy_Btn2 = buy2.gameObject();
    s.next_Btn2 = go2.gameObject();
    s.buy_Btn3 = buy3.gameObject();
    s.next_Btn3 = go3.gameObject();
}

void buildModeScreen(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& screen = kit::image(engine, ui, "ModeScreenPanel", {0.0f, 0.0f}, {1280.0f, 720.0f}, kInk).gameObject();
    kit::text(engine, screen, "Title", "SELECT MODE", {0.0f, 300.0f}, {700.0f, 80.0f}, 52);
    kit::button(engine, screen, "ModeBackButton", "BACK", {-540.0f, 300.0f}, {170.0f, 64.0f}, kRed)
        .bind(s, &game::shop::BoolOn);
    kit::button(engine, screen, "KnockoutButton", "KNOCKOUT", {0.0f, 170.0f}, {360.0f, 100.0f}, kOrange, 44)
        .bind(s, &game::shop::Knockout_Mode);
    kit::text(engine, screen, "LevelsTitle", "LEVELS", {0.0f, 70.0f}, {400.0f, 60.0f}, 36);

    for (int level = 1; level <= kLevels; ++level) {
        const int col = (level - 1) % 5, row = (level - 1) / 5;
        const glm::vec2 at{-400.0f + 200.0f * col, -40.0f - 150.0f * row};
        const std::string n = std::to_string(level);
        auto& b = kit::button(engine, screen, "Level" + n, "", at, {150.0f, 120.0f}, kBlue);
        b.bind(s, &game::shop::Levelindex, level);
        if (level == 1) {
            kit::text(engine, b.gameObject(), "Number", n, {0.0f, 0.0f}, {150.0f, 120.0f}, 52);
            continue;
        }
        // Locked, the button shows the lock; open, the number covers it.
        kit::text(engine, b.gameObject(), "Lock", "LOCKED", {0.0f, 0.0f}, {150.0f, 120.0f}, 24, kGrey);
        auto& number = kit::image(engine, b.gameObject(), "LevelText", {0.0f, 0.0f}, {150.0f, 120.0f}, kBlue);
        auto& label = number.gameObject().AddComponent<eng::Text>();
        label.size = {150.0f, 120.0f};
        label.text = n;
        label.fontSize = 52;
        label.color = kWhite;
        s.lockbutton.emplace_back(b);
        s.LevelText.emplace_back(number.gameObject());
    }
    screen.SetActive(false);
    s.ModeScreenPanel = screen;
}

void buildNotices(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& video = modal(engine, ui, "VideoPanel", "Watch a video to get 50 coins?", {620.0f, 340.0f});
    kit::button(engine, video, "VideoYes", "WATCH", {-140.0f, -80.0f}, {220.0f, 80.0f}, kGreen)
        .bind(s, &game::shop::yes_Func);
    kit::button(engine, video, "VideoNo", "NO", {140.0f, -80.0f}, {220.0f, 80.0f}, kRed).bind(s, &game::shop::No_Func);
    s.VideoPanel = video;

    // Nothing in the shop closes these two: they close themselves, or with their own button.
    auto& internet =
        modal(engine, ui, "InternetPanel", "No video is available right now. Please try again later.", {620.0f, 340.0f});
    auto& internetTimer = internet.AddComponent<game::HideAfterDelay>();
    internetTimer.delay = 3.0f;
    kit::button(engine, internet, "InternetOk", "OK", {0.0f, -80.0f}, {220.0f, 80.0f}, kGreen)
        .bind(internetTimer, &game::HideAfterDelay::Close);
    s.InternetPanel = internet;

    auto& notice = kit::button(engine, ui, "nocash", "Not enough coins!", {0.0f, 240.0f}, {520.0f, 90.0f}, kRed, 38);
    auto& noticeTimer = notice.gameObject().AddComponent<game::HideAfterDelay>();
    notice.bind(noticeTimer, &game::HideAfterDelay::Close);
    auto& pop = notice.gameObject().AddComponent<eng::Animation>();
    pop.AddClip({"NoCash", 0.3f,
                 [](eng::GameObject& o, float t) { o.transform().setLocalScale(glm::vec3(0.6f + 0.4f * t / 0.3f)); },
                 eng::WrapMode::Once});
    pop.setDefaultClip("NoCash");
    pop.playAutomatically = false;
    notice.gameObject().SetActive(false);
    s.nocash = notice.gameObject();
}

}  // namespace

void buildShop(eng::Engine& engine) {
    auto& shopObject = engine.CreateObject("Shop");
    auto& music = shopObject.AddComponent<eng::AudioSource>();
    music.clip = kit::tune("ShopMusic", {523, 587, 659, 587, 523, 0, 440, 494, 523, 494, 440, 0}, 0.25f);
    music.loop = true;
    shopObject.AddComponent<game::TargetedFPS>().mainmenu = true;
    auto& s = shopObject.AddComponent<game::shop>();
    s.btnclickSound = kit::clickSound();

    buildDisplay(engine, s);
    auto& ui = kit::canvas(engine);
    buildBikeShop(engine, ui, s);
    buildModeScreen(engine, ui, s);
    buildNotices(engine, ui, s);
    s.Fpstext = kit::frameRateText(engine, ui);

    // Adverts: the standard banner shows in the shop (also after a race left from its pause).
    shopObject.AddComponent<game::BannerCall>();
}

}  // namespace scenes
