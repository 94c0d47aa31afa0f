// "Shop": the bike shop and, behind the go-on buttons, the mode screen with the level buttons.
#include <algorithm>
#include <memory>
#include <string>

#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerCall.h"
#include "game/menus/customizedPos.h"
#include "game/menus/setTextMeshSas.h"
#include "game/menus/HideAfterDelay.h"
#include "game/menus/TargetedFPS.h"
#include "game/menus/shop.h"
#include "platform/anim/Animation.h"
#include "platform/ui/TextMesh.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Models.h"
#include "scenes/ModelsShapes.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using namespace kit::colour;
constexpr int kLevels = 10;
constexpr float kShowcaseSeconds = 1.2f;
constexpr float kDisplayYaw = 100.0f;  // the bicycle's left side, its front turned towards the details panel
constexpr glm::vec3 kDisplayAt{-1.15f, 0.12f, 0.0f};
// Levels 1 to 5 are raced in the snow, 6 to 10 in the desert.
constexpr glm::vec4 kSnowLevel{0.20f, 0.52f, 0.86f, 1.0f};
constexpr glm::vec4 kDesertLevel{0.90f, 0.52f, 0.16f, 1.0f};
constexpr glm::vec4 kBar{0.05f, 0.06f, 0.09f, 0.88f};
// A level's tile on a phone: room for its lock's words in letters a phone player reads.
constexpr glm::vec2 kTileOnPhone{184.0f, 134.0f};

// The showroom: a turntable under the bicycle on display, a floor, a dusk-blue backdrop. The bicycle
// turns once around when it is shown; its rider waits, swaying, with a foot down.
void buildDisplay(eng::Engine& engine, game::shop& s) {
    using namespace models::shapes;
    auto& cam = kit::camera(engine, {0.0f, 1.45f, -4.6f}, {9.0f, 0.0f, 0.0f});
    cam.fov = 50.0f;
    cam.keepWidthOf = eng::Canvas::kReferenceResolution.x / eng::Canvas::kReferenceResolution.y;
    cam.clearFlags = eng::Camera::ClearFlags::Skybox;
    auto sky = std::make_shared<eng::Material>();
    sky->name = "ShowroomSky";
    sky->color = {0.18f, 0.26f, 0.46f, 1.0f};
    eng::renderSettings(engine).skybox = sky;

    models::part(engine, nullptr, "Floor", {0.0f, -0.01f, 2.0f}, eng::Mesh::plane("ShowroomFloor", 40.0f, 14.0f),
                 models::colourMaterial(engine, {0.30f, 0.34f, 0.44f, 1.0f}));
    // The back wall: a lit band across it and a gold line along the floor.
    models::part(engine, nullptr, "Wall", {0.0f, 8.0f, 9.0f}, merge("ShowroomWall", {box({40.0f, 16.0f, 0.2f})}),
                 models::colourMaterial(engine, {0.20f, 0.25f, 0.40f, 1.0f}));
    models::part(engine, nullptr, "WallBand", {}, merge("ShowroomBand", {box({40.0f, 1.6f, 0.05f}, {0, 2.6f, 8.88f})}),
                 models::colourMaterial(engine, {0.30f, 0.38f, 0.60f, 1.0f}));
    models::part(engine, nullptr, "WallLine", {}, merge("ShowroomLine", {box({40.0f, 0.08f, 0.05f}, {0, 0.7f, 8.86f})}),
                 models::colourMaterial(engine, {1.1f, 0.85f, 0.25f, 1.0f}));
    auto stage = shared(engine, "ShopStage", [] {
        return merge("ShopStage", {disc(1.3f, 0.12f, 1, {0, 0.06f, 0}, 40), disc(1.42f, 0.04f, 1, {0, 0.02f, 0}, 40)});
    });
    auto& table = models::part(engine, nullptr, "Stage", {kDisplayAt.x, 0.0f, kDisplayAt.z}, stage,
                               models::colourMaterial(engine, {0.14f, 0.15f, 0.20f, 1.0f}));
    auto rim = shared(engine, "ShopStageRim", [] { return merge("ShopStageRim", {{ring(1.3f, 0.025f, 48, 4), {0, 0.12f, 0}, euler({0, 0, 90})}}); });
    models::part(engine, &table, "Rim", {}, rim, models::colourMaterial(engine, {1.1f, 0.85f, 0.25f, 1.0f}));

    auto& display = engine.CreateObject("ShopPlayer");
    display.transform().setLocalPosition(kDisplayAt);
    display.transform().setLocalEulerAngles({0.0f, kDisplayYaw, 0.0f});
    const models::RiderParts rider = models::riderOnBicycle(engine, &display, models::playerLook(1));
    models::animateRider(rider, models::clip::kIdle, true);

    auto& turn = display.AddComponent<eng::Animation>();
    turn.AddClip({"Showcase", kShowcaseSeconds,
                  [](eng::GameObject& o, float t) {
                      const float f = std::clamp(t / kShowcaseSeconds, 0.0f, 1.0f);
                      const float eased = f * f * (3.0f - 2.0f * f);
                      o.transform().setLocalEulerAngles({0.0f, kDisplayYaw + 360.0f * eased, 0.0f});
                  },
                  eng::WrapMode::Once});
    turn.setDefaultClip("Showcase");
    turn.playAutomatically = false;

    s.player = display;
    s.playerBody = *rider.body;
    s.newTexture1 = models::paintTexture(engine, 1);
    s.newTexture2 = models::paintTexture(engine, 2);
    s.newTexture3 = models::paintTexture(engine, 3);
}

eng::GameObject& modal(eng::Engine& engine, eng::GameObject& ui, const std::string& name, const std::string& message,
                       glm::vec2 size) {
    auto& root = kit::group(engine, ui, name);
    kit::reach(kit::button(engine, root, name + "Shade", "", {0.0f, 0.0f}, {1280.0f, 720.0f}, kShade).gameObject(), kit::kAllEdges);
    kit::rounded(engine, kit::image(engine, root, name + "Box", {0.0f, 0.0f}, size, kit::colour::kDialog), 26.0f);
    kit::text(engine, root, name + "Message", message, {0.0f, size.y * 0.5f - 90.0f}, {size.x - 70.0f, 120.0f}, 32);
    root.SetActive(false);
    return root;
}

// A modal's two answers, a fingertip tall on a phone.
eng::Button& answer(eng::Engine& engine, eng::GameObject& modal, const std::string& name, const std::string& label,
                    float x, glm::vec4 colour) {
    auto& b = kit::roundButton(engine, modal, name, label, {x, -80.0f}, {220.0f, 80.0f}, colour);
    kit::onPhone(engine, b, {220.0f, 100.0f}, glm::vec2(x, -90.0f));
    return b;
}

struct Bicycle {
    int number;
    const char* paintName;
    int speed;  // out of five
    int boost;
};

// A row of five blocks, as many lit as the value.
void rating(eng::Engine& engine, eng::GameObject& parent, const std::string& name, float y, int value, glm::vec4 lit) {
    auto& row = kit::group(engine, parent, name, {75.0f, y});
    for (int i = 0; i < 5; ++i) {
        auto& block = kit::image(engine, row, name + std::to_string(i + 1), {-96.0f + 48.0f * i, 0.0f}, {40.0f, 22.0f},
                                 i < value ? lit : glm::vec4(1.0f, 1.0f, 1.0f, 0.14f));
        kit::rounded(engine, block, 6.0f, kit::Face::Flat);
    }
}

// A bicycle's details panel (name, paint, top speed, boost); its buy and go-on buttons live inside
// it, so they can only be pressed while their own bicycle is on display.
eng::GameObject& detailsPanel(eng::Engine& engine, eng::GameObject& parent, const Bicycle& b) {
    const std::string n = std::to_string(b.number);
    auto& box = kit::image(engine, parent, "Specspanel_" + n, {330.0f, -10.0f}, {440.0f, 470.0f}, kPanel);
    kit::rounded(engine, box, 26.0f);
    auto& panel = box.gameObject();
    kit::text(engine, panel, "Name", "BICYCLE " + n, {0.0f, 190.0f}, {400.0f, 56.0f}, 42, kGold);
    kit::rounded(engine, kit::image(engine, panel, "PaintSwatch", {-110.0f, 138.0f}, {44.0f, 26.0f}, models::bicyclePaint(b.number)),
                 8.0f, kit::Face::Flat);
    kit::text(engine, panel, "PaintName", b.paintName, {25.0f, 138.0f}, {220.0f, 36.0f}, 24, {0.82f, 0.86f, 0.94f, 1.0f});
    kit::text(engine, panel, "Speed", "TOP SPEED", {-125.0f, 82.0f}, {150.0f, 40.0f}, 22);
    rating(engine, panel, "SpeedRating", 82.0f, b.speed, kGreen);
    kit::text(engine, panel, "Boost", "BOOST", {-125.0f, 38.0f}, {150.0f, 40.0f}, 22);
    rating(engine, panel, "BoostRating", 38.0f, b.boost, kOrange);
    return panel;
}

// The price sits above the buy button and goes with it once the bicycle is owned.
eng::Text& priceRow(eng::Engine& engine, eng::GameObject& buyButton, const std::string& name) {
    kit::text(engine, buyButton, "PriceLabel", "Price", {-80.0f, 105.0f}, {150.0f, 50.0f}, 30);
    kit::image(engine, buyButton, "PriceCoin", {15.0f, 105.0f}, {36.0f, 36.0f}, kWhite, kit::discTexture("Coin", kGold));
    return kit::text(engine, buyButton, name, "", {95.0f, 105.0f}, {140.0f, 50.0f}, 34, kGold);
}

void buildBikeShop(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& bg = kit::group(engine, ui, "Bg");
    auto& topBar = kit::image(engine, bg, "TopBar", {0.0f, 315.0f}, {1280.0f, 90.0f}, kWhite,
                              kit::gradientTexture(engine, "ShopTopBar", {0.05f, 0.06f, 0.10f, 0.95f}, {0.08f, 0.10f, 0.16f, 0.85f}));
    // On a phone the bar is as tall as its buttons, a fingertip each, and the title stands lower.
    constexpr float kBarOnPhone = 300.0f;
    kit::onPhone(engine, topBar.gameObject(), {.at = glm::vec2(0.0f, kBarOnPhone), .size = glm::vec2(1280.0f, 120.0f)});
    // On a taller or wider screen the bars reach its edges: no strip of the showroom shows past them.
    kit::reach(topBar.gameObject(), kit::kTop | kit::kSides);
    kit::reach(kit::image(engine, bg, "BottomBar", {0.0f, -325.0f}, {1280.0f, 70.0f}, kBar).gameObject(),
               kit::kBottom | kit::kSides);

    auto& panel = kit::group(engine, ui, "shopPanel");
    // The middle of the top bar belongs to the banner: the title stands below the bar, over the
    // bicycle, and the bar's buttons keep to its ends.
    auto& title = kit::shadowedText(engine, panel, "Title", "BIKE SHOP", {-330.0f, 240.0f}, {420.0f, 56.0f}, 46, kWhite, 3.0f);
    // On a phone, under the taller bar and to the left of the rider's helmet.
    constexpr glm::vec2 kTitleOnPhone{-470.0f, 205.0f};
    kit::onPhone(engine, title.gameObject(), {.at = kTitleOnPhone});
    if (eng::Transform* shadow = panel.transform().Find("TitleShadow"))
        kit::onPhone(engine, shadow->gameObject(), {.at = kTitleOnPhone + glm::vec2(3.0f, -3.0f)});
    auto& back = kit::roundButton(engine, panel, "BackButton", "BACK", {-540.0f, 315.0f}, {170.0f, 62.0f}, kRed);
    back.bind(s, &game::shop::Back_Func);
    kit::onPhone(engine, back, {200.0f, 100.0f}, glm::vec2(-525.0f, kBarOnPhone));
    auto& free = kit::roundButton(engine, panel, "FreeCoinsButton", "+50 FREE", {335.0f, 315.0f}, {160.0f, 62.0f}, kGreen, 26);
    free.bind(s, &game::shop::watch_video);
    kit::onPhone(engine, free, {180.0f, 100.0f}, glm::vec2(338.0f, kBarOnPhone), 0.0f, 30);
    auto& coinBox = kit::image(engine, panel, "CoinBox", {530.0f, 315.0f}, {190.0f, 62.0f}, {1.0f, 1.0f, 1.0f, 0.12f});
    kit::rounded(engine, coinBox, 20.0f, kit::Face::Flat);
    kit::onPhone(engine, coinBox.gameObject(), {.at = glm::vec2(535.0f, kBarOnPhone)});
    auto& coinIcon = kit::image(engine, panel, "CoinIcon", {472.0f, 315.0f}, {44.0f, 44.0f}, kWhite, kit::discTexture("Coin", kGold));
    kit::onPhone(engine, coinIcon.gameObject(), {.at = glm::vec2(477.0f, kBarOnPhone)});
    s.coinText = kit::text(engine, panel, "coinText", "0", {550.0f, 315.0f}, {110.0f, 60.0f}, 36, kGold);
    kit::onPhone(engine, s.coinText->gameObject(), {.at = glm::vec2(555.0f, kBarOnPhone)});

    // The arrows flank the bicycle on display.
    auto& prev = kit::roundButton(engine, panel, "prev_arrow", "<", {-590.0f, -10.0f}, {84.0f, 84.0f}, kOrange, 56);
    prev.bind(s, &game::shop::prev_arrow);
    kit::rounded(engine, prev, 42.0f);
    kit::onPhone(engine, prev, {100.0f, 100.0f}, glm::vec2(-586.0f, -10.0f), 50.0f);
    auto& next = kit::roundButton(engine, panel, "next_arrow", ">", {30.0f, -10.0f}, {84.0f, 84.0f}, kOrange, 56);
    next.bind(s, &game::shop::next_arrow);
    kit::rounded(engine, next, 42.0f);
    kit::onPhone(engine, next, {100.0f, 100.0f}, {}, 50.0f);
    s.prevArrow = prev;
    s.nextArrow = next;

    auto& details1 = detailsPanel(engine, panel, {1, "RACING RED", 2, 1});
    kit::text(engine, details1, "Owned", "Yours", {0.0f, -60.0f}, {300.0f, 50.0f}, 32, kGreen);
    auto& go1 = kit::roundButton(engine, details1, "next_Btn", "GO ON", {0.0f, -165.0f}, {260.0f, 84.0f}, kGreen, 38);
    kit::onPhone(engine, go1, {260.0f, 100.0f});
    go1.bind(s, &game::shop::BoolOff);

    auto& details2 = detailsPanel(engine, panel, {2, "LIME GREEN", 3, 2});
    auto& buy2 = kit::roundButton(engine, details2, "buy_Btn2", "BUY", {0.0f, -165.0f}, {260.0f, 84.0f}, kOrange, 38);
    s.price_1 = priceRow(engine, buy2.gameObject(), "price_1");
    kit::onPhone(engine, buy2, {260.0f, 100.0f});
    buy2.bind(s, &game::shop::Buy2_Func);
    auto& go2 = kit::roundButton(engine, details2, "next_Btn2", "GO ON", {0.0f, -165.0f}, {260.0f, 84.0f}, kGreen, 38);
    kit::onPhone(engine, go2, {260.0f, 100.0f});
    go2.bind(s, &game::shop::BoolOff);
    // Where the price stood, once it is bought.
    kit::text(engine, go2.gameObject(), "Owned", "Yours", {0.0f, 105.0f}, {300.0f, 50.0f}, 32, kGreen);

    auto& details3 = detailsPanel(engine, panel, {3, "CHAMPION GOLD", 4, 3});
    auto& buy3 = kit::roundButton(engine, details3, "buy_Btn3", "BUY", {0.0f, -165.0f}, {260.0f, 84.0f}, kOrange, 38);
    s.price_2 = priceRow(engine, buy3.gameObject(), "price_2");
    kit::onPhone(engine, buy3, {260.0f, 100.0f});
    buy3.bind(s, &game::shop::Buy3_Func);
    auto& go3 = kit::roundButton(engine, details3, "next_Btn3", "GO ON", {0.0f, -165.0f}, {260.0f, 84.0f}, kGreen, 38);
    kit::onPhone(engine, go3, {260.0f, 100.0f});
    go3.bind(s, &game::shop::BoolOff);
    kit::text(engine, go3.gameObject(), "Owned", "Yours", {0.0f, 105.0f}, {300.0f, 50.0f}, 32, kGreen);
    details2.SetActive(false);
    details3.SetActive(false);

    s.Bg = bg;
    s.shopPanel = panel;
    s.Specspanel_1 = details1;
    s.Specspanel_2 = details2;
    s.Specspanel_3 = details3;
    s.next_Btn = go1.gameObject();
    s.buy_Btn2 = buy2.gameObject();
    s.next_Btn2 = go2.gameObject();
    s.buy_Btn3 = buy3.gameObject();
    s.next_Btn3 = go3.gameObject();
}

// A padlock drawn from a ring and a rounded block, with the word under it.
void lockIcon(eng::Engine& engine, eng::GameObject& button, int level) {
    const glm::vec4 steel{0.86f, 0.88f, 0.92f, 1.0f};
    auto& shackle = kit::image(engine, button, "LockShackle", {0.0f, 20.0f}, {40.0f, 40.0f}, steel, kit::ringTexture(engine, 0.28f));
    auto& body = kit::image(engine, button, "LockBody", {0.0f, 2.0f}, {50.0f, 36.0f}, steel);
    kit::rounded(engine, body, 7.0f, kit::Face::Flat);
    // How to open it: clearing the level before it; on a phone in two lines of larger letters.
    auto& how = kit::text(engine, button, "Lock", "CLEAR LEVEL " + std::to_string(level - 1), {0.0f, -38.0f}, {150.0f, 30.0f}, 16, steel);
    kit::onPhone(engine, shackle.gameObject(), {.at = glm::vec2(0.0f, 40.0f), .scale = 0.8f});
    kit::onPhone(engine, body.gameObject(), {.at = glm::vec2(0.0f, 26.0f), .scale = 0.8f});
    kit::onPhone(engine, how.gameObject(), {.at = glm::vec2(0.0f, -28.0f), .size = glm::vec2(kTileOnPhone.x - 12.0f, 64.0f), .fontSize = 28});
}

// Beside knockout: the kept best races, when there are any. The button plays the one its line
// names; the arrows, there when more than one level is kept, step through them. On a phone each
// is a fingertip and the line is in letters a phone player reads.
void buildWatchPicker(eng::Engine& engine, eng::GameObject& screen, game::shop& s) {
    constexpr float kRow = 134.0f;
    constexpr float kAt = 425.0f;
    auto& watch = kit::roundButton(engine, screen, "WatchButton", "WATCH BEST", {kAt, kRow}, {220.0f, 76.0f}, kSnowLevel, 28);
    watch.bind(s, &game::shop::Watch_Func);
    kit::onPhone(engine, watch, {216.0f, 100.0f}, {}, 0.0f, 30);
    auto& line = kit::text(engine, screen, "WatchLevel", "", {kAt, 70.0f}, {400.0f, 30.0f}, 20, kGold);
    kit::onPhone(engine, line.gameObject(), {.at = glm::vec2(kAt, 56.0f), .size = glm::vec2(440.0f, 32.0f), .fontSize = 28});
    auto arrow = [&](const char* name, const char* label, float x, float phoneX, void (game::shop::*step)()) -> eng::GameObject& {
        auto& b = kit::roundButton(engine, screen, name, label, {x, kRow}, {70.0f, 70.0f}, kSnowLevel, 44);
        b.bind(s, step);
        kit::rounded(engine, b, 35.0f);
        kit::onPhone(engine, b, {100.0f, 100.0f}, glm::vec2(phoneX, kRow), 50.0f, 50);
        return b.gameObject();
    };
    s.WatchPrev = arrow("WatchPrev", "<", 268.0f, 262.0f, &game::shop::Watch_Prev);
    s.WatchNext = arrow("WatchNext", ">", 582.0f, 588.0f, &game::shop::Watch_Next);
    for (auto* o : {&watch.gameObject(), &line.gameObject(), s.WatchPrev.get(), s.WatchNext.get()}) o->SetActive(false);
    s.WatchButton = watch.gameObject();
    s.WatchLevel = line;
}

void buildModeScreen(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& screen = kit::image(engine, ui, "ModeScreenPanel", {0.0f, 0.0f}, {1280.0f, 720.0f}, kWhite,
                              kit::gradientTexture(engine, "ModeScreen", {0.07f, 0.10f, 0.20f, 1.0f}, {0.16f, 0.10f, 0.24f, 1.0f}))
                       .gameObject();
    kit::reach(screen, kit::kAllEdges);
    // The banner takes the top band; the title stands below it, in the lower part of the bar.
    kit::reach(kit::image(engine, screen, "ModeTopBar", {0.0f, 285.0f}, {1280.0f, 150.0f}, {0.0f, 0.0f, 0.0f, 0.25f}).gameObject(),
               kit::kTop | kit::kSides);
    kit::shadowedText(engine, screen, "Title", "SELECT MODE", {0.0f, 240.0f}, {700.0f, 60.0f}, 46, kWhite, 3.0f);
    auto& back = kit::roundButton(engine, screen, "ModeBackButton", "BACK", {-540.0f, 300.0f}, {170.0f, 62.0f}, kRed);
    back.bind(s, &game::shop::BoolOn);
    kit::onPhone(engine, back, {200.0f, 100.0f}, glm::vec2(-525.0f, 290.0f));
    auto& knockout = kit::roundButton(engine, screen, "KnockoutButton", "KNOCKOUT", {0.0f, 134.0f}, {400.0f, 96.0f}, kOrange, 44);
    knockout.bind(s, &game::shop::Knockout_Mode);
    kit::pulse(knockout.gameObject(), 0.035f, 1.8f);
    kit::onPhone(engine, knockout, {400.0f, 100.0f});
    buildWatchPicker(engine, screen, s);
    kit::text(engine, screen, "LevelsTitle", "LEVELS", {0.0f, 50.0f}, {400.0f, 44.0f}, 34, kGold);
    for (auto* row : {&kit::text(engine, screen, "SnowRow", "SNOW", {-565.0f, -45.0f}, {130.0f, 40.0f}, 24, {0.75f, 0.88f, 1.0f, 1.0f}),
                      &kit::text(engine, screen, "DesertRow", "DESERT", {-565.0f, -190.0f}, {130.0f, 40.0f}, 24, {1.0f, 0.80f, 0.55f, 1.0f})})
        kit::onPhone(engine, row->gameObject(), {.size = glm::vec2(140.0f, 40.0f), .fontSize = 28});

    for (int level = 1; level <= kLevels; ++level) {
        const int col = (level - 1) % 5, row = (level - 1) / 5;
        const glm::vec2 at{-400.0f + 200.0f * col, -45.0f - 145.0f * row};
        const glm::vec4 colour = row == 0 ? kSnowLevel : kDesertLevel;
        const std::string n = std::to_string(level);
        auto& b = kit::roundButton(engine, screen, "Level" + n, "", at, {150.0f, 120.0f}, colour);
        b.bind(s, &game::shop::Levelindex, level);
        kit::onPhone(engine, b, kTileOnPhone);
        if (level == 1) {
            kit::onPhone(engine, kit::text(engine, b.gameObject(), "Number", n, {0.0f, 0.0f}, {150.0f, 120.0f}, 56).gameObject(),
                         {.size = kTileOnPhone});
            continue;
        }
        // Locked, the button shows the lock; open, the number covers it.
        lockIcon(engine, b.gameObject(), level);
        auto& number = kit::image(engine, b.gameObject(), "LevelText", {0.0f, 0.0f}, {150.0f, 120.0f}, colour);
        kit::rounded(engine, number, 22.0f, kit::Face::Raised);
        auto& label = number.gameObject().AddComponent<eng::Text>();
        label.size = {150.0f, 120.0f};
        label.text = n;
        label.fontSize = 56;
        label.color = kWhite;
        kit::onPhone(engine, number.gameObject(), {.size = kTileOnPhone, .sprite = kit::roundedTexture(engine, kTileOnPhone, 22.0f, kit::Face::Raised)});
        s.lockbutton.emplace_back(b);
        s.LevelText.emplace_back(number.gameObject());
    }
    screen.SetActive(false);
    s.ModeScreenPanel = screen;
}

void buildNotices(eng::Engine& engine, eng::GameObject& ui, game::shop& s) {
    auto& video = modal(engine, ui, "VideoPanel", "Watch a video to get 50 coins?", {620.0f, 340.0f});
    answer(engine, video, "VideoYes", "WATCH", -140.0f, kGreen).bind(s, &game::shop::yes_Func);
    answer(engine, video, "VideoNo", "NO", 140.0f, kRed).bind(s, &game::shop::No_Func);
    s.VideoPanel = video;

    // Nothing in the shop closes these two: they close themselves, or with their own button.
    auto& internet =
        modal(engine, ui, "InternetPanel", "No video is available right now. Please try again later.", {620.0f, 340.0f});
    auto& internetTimer = internet.AddComponent<game::HideAfterDelay>();
    internetTimer.delay = 3.0f;
    answer(engine, internet, "InternetOk", "OK", 140.0f, kGreen).bind(internetTimer, &game::HideAfterDelay::Close);
    // One more try: the video plays if it has come in meanwhile, and pays as the offer's would.
    auto& retry = answer(engine, internet, "InternetRetry", "TRY AGAIN", -140.0f, kBlue);
    retry.bind(internetTimer, &game::HideAfterDelay::Close);
    retry.bind([&engine] {
        if (auto* ads = game::AdsController::Instance(engine)) ads->Rewarded_Video();
    });
    s.InternetPanel = internet;

    // Below the banner's band, over the bicycle.
    auto& notice = kit::roundButton(engine, ui, "nocash", "Not enough coins!", {0.0f, 185.0f}, {520.0f, 90.0f}, kRed, 38);
    kit::onPhone(engine, notice, {520.0f, 100.0f});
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

    // The purchase's confirmation, in the same place.
    auto& bought = kit::roundButton(engine, ui, "boughtNotice", "", {0.0f, 185.0f}, {520.0f, 90.0f}, kGreen, 38);
    auto& boughtTimer = bought.gameObject().AddComponent<game::HideAfterDelay>();
    bought.bind(boughtTimer, &game::HideAfterDelay::Close);
    auto& boughtText = bought.gameObject().AddComponent<eng::Text>();
    boughtText.size = {520.0f, 90.0f};
    boughtText.fontSize = 38;
    boughtText.color = kWhite;
    kit::onPhone(engine, bought, {520.0f, 100.0f});
    bought.gameObject().SetActive(false);
    s.boughtNotice = bought.gameObject();
    s.boughtText = boughtText;
}

}  // namespace

// The maker's native advert: a 3D text hung in front of the camera at the layout of the ad
// manager's orientation setting, in the corner under the turntable, its words wrapped to the
// advert's line length. An event at the start of its clip places it and writes it, on a phone as on
// a desktop; the ad manager holds the text while the shop is loaded.
void buildNativeAd(eng::Engine& engine) {
    auto& group = engine.CreateObject("NativeAd");
    auto& place = group.AddComponent<game::customizedPos>();
    auto& words = engine.CreateObject("NativeAdText", &group);
    // In the camera's frame, about 2 units ahead: the layout keeps the group unturned.
    words.transform().setLocalPosition({-0.62f, -0.88f, 1.87f});
    auto& mesh = words.AddComponent<eng::TextMesh>();
    mesh.characterSize = 0.07f;
    mesh.color = {0.95f, 0.85f, 0.45f, 1.0f};
    auto& wrap = words.AddComponent<game::setTextMeshSas>();
    wrap.textMesh = mesh;
    wrap.text = "More from Quillfen: ride the mountain trails in our next bicycle game";
    if (auto* manager = game::AdsManager::Instance(engine)) manager->nativeAdText = wrap;

    eng::Ref<game::customizedPos> placeRef(place);
    eng::Ref<game::setTextMeshSas> wrapRef(wrap);
    auto& show = group.AddComponent<eng::Animation>();
    show.AddClip({"NativeAdIn", 0.1f,
                  [placeRef, wrapRef, done = false](eng::GameObject&, float) mutable {
                      if (done) return;
                      done = true;
                      if (placeRef) placeRef->setPosit();
                      if (wrapRef) wrapRef->setPos();
                  },
                  eng::WrapMode::Once});
    show.setDefaultClip("NativeAdIn");
}

void buildShop(eng::Engine& engine) {
    auto& shopObject = engine.CreateObject("Shop");
    auto& music = shopObject.AddComponent<eng::AudioSource>();
    music.clip = kit::tune("ShopMusic", {523, 587, 659, 587, 523, 0, 440, 494, 523, 494, 440, 0}, 0.25f);
    music.loop = true;
    shopObject.AddComponent<game::TargetedFPS>().mainmenu = true;
    auto& s = shopObject.AddComponent<game::shop>();
    s.btnclickSound = kit::clickSound();

    buildDisplay(engine, s);
    buildNativeAd(engine);
    auto& ui = kit::canvas(engine);
    buildBikeShop(engine, ui, s);
    buildModeScreen(engine, ui, s);
    buildNotices(engine, ui, s);
    s.Fpstext = kit::frameRateText(engine, ui);

    // Adverts: the standard banner shows in the shop (also after a race left from its pause).
    shopObject.AddComponent<game::BannerCall>();
}

}  // namespace scenes
