// Build index 1: the main menu over a rider riding along a country road.
#include <memory>
#include <vector>

#include "game/ads/AdCallBacks.h"
#include "game/menus/HideAfterDelay.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/ShareGameLink.h"
#include "game/menus/MenuplayerMove.h"
#include "game/menus/TargetedFPS.h"
#include "game/menus/fpsTrigger.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Models.h"
#include "scenes/ModelsShapes.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using kit::colour::kBlue;
using kit::colour::kGold;
using kit::colour::kGreen;
using kit::colour::kGrey;
using kit::colour::kOrange;
using kit::colour::kPanel;
using kit::colour::kRed;
using kit::colour::kShade;
using kit::colour::kWhite;
// The big button: a brighter green than the others, the first thing the eye finds.
// The game's own identifier in the app store.
constexpr const char* kAppId = "com.quillfen.bikerace";
// Used here for the PLAY button alone; the other buttons take their fills from the shared kit
// colours.
constexpr glm::vec4 kPlay{0.18f, 0.72f, 0.28f, 1.0f};

constexpr float kLaneX = 1.0f;  // the rider's lane, nearer the camera than the road's middle
constexpr float kRoadFrom = -30.0f, kRoadTo = 70.0f;
constexpr float kHeroScale = 1.3f;
// The top banner's lower edge (it spans the middle of the top band).
constexpr float kBannerBottom = 285.0f;

// The road and its verges: asphalt with a dashed middle line, kerbs in red and white, grass.
void buildRoad(eng::Engine& engine) {
    using namespace models::shapes;
    // Boxes are centred on their position, so the asphalt is placed at the midpoint: from -30 to
    // 70 gives a length of 100 and a middle of 20.
    const float length = kRoadTo - kRoadFrom, mid = 0.5f * (kRoadFrom + kRoadTo);
    // The asphalt is 0.04 thick and centred at y -0.02, so its top is at y 0. Grass at y -0.03
    // stays below that face, which keeps the two surfaces from sharing a plane and flickering.
    models::part(engine, nullptr, "Grass", {-25.0f, -0.03f, mid}, eng::Mesh::plane("MenuGrass", 110.0f, 160.0f),
                 models::colourMaterial(engine, {0.40f, 0.66f, 0.30f, 1.0f}));
    models::part(engine, nullptr, "Road", {0.0f, 0.0f, mid}, merge("MenuRoad", {box({4.4f, 0.04f, length}, {0, -0.02f, 0})}),
                 models::colourMaterial(engine, {0.27f, 0.28f, 0.31f, 1.0f}));
    std::vector<Piece> dashes, red, white;
    // Dashes 1.5 long start every 3 units, so paint and gap are equal. Each is centred at y 0.01
    // with height 0.02 and therefore rests on the road's top face.
    for (float z = kRoadFrom; z < kRoadTo; z += 3.0f) dashes.push_back(box({0.12f, 0.02f, 1.5f}, {0.0f, 0.01f, z}));
    // One kerb block per unit of length on both sides. Blocks are 1.0 long, so they meet end to
    // end. Subtracting the road's start makes the count begin at 0 and stay positive: z -30 gives
    // 0, white, and z -29 gives 1, red. At x 2.3 with width 0.22 a block begins at 2.19 and covers
    // the asphalt's edge at 2.2.
    for (float z = kRoadFrom; z < kRoadTo; z += 1.0f)
        for (float x : {-2.3f, 2.3f}) (static_cast<int>(z - kRoadFrom) % 2 ? red : white).push_back(box({0.22f, 0.08f, 1.0f}, {x, 0.02f, z}));
    // The pieces already carry their road coordinates, so the merged object stays at the origin.
    // Merging by colour leaves one object and one material for each of the three colours, instead
    // of one per block.
    models::part(engine, nullptr, "LaneLine", {}, merge("MenuDashes", dashes), models::colourMaterial(engine, {0.96f, 0.96f, 0.92f, 1.0f}));
    models::part(engine, nullptr, "KerbRed", {}, merge("MenuKerbRed", red), models::colourMaterial(engine, {0.84f, 0.16f, 0.14f, 1.0f}));
    models::part(engine, nullptr, "KerbWhite", {}, merge("MenuKerbWhite", white), models::colourMaterial(engine, {0.96f, 0.96f, 0.96f, 1.0f}));
}

// Behind the road: a fence, trees, far hills and clouds.
void buildScenery(eng::Engine& engine) {
    using namespace models::shapes;
    // Posts stand every 2 units, 0.8 tall and centred at 0.4, so their feet are at y 0. Two rails
    // at heights 0.62 and 0.32 run the whole length, and everything becomes a single mesh.
    std::vector<Piece> fence;
    for (float z = kRoadFrom; z < kRoadTo; z += 2.0f) fence.push_back(box({0.1f, 0.8f, 0.1f}, {-3.4f, 0.4f, z}));
    fence.push_back(box({0.06f, 0.08f, kRoadTo - kRoadFrom}, {-3.4f, 0.62f, 0.5f * (kRoadFrom + kRoadTo)}));
    fence.push_back(box({0.06f, 0.08f, kRoadTo - kRoadFrom}, {-3.4f, 0.32f, 0.5f * (kRoadFrom + kRoadTo)}));
    models::part(engine, nullptr, "Fence", {}, merge("MenuFence", fence), models::colourMaterial(engine, {0.95f, 0.93f, 0.88f, 1.0f}));

    struct Tree {
        float x, z, scale;
        bool pine;
    };
    // Written out by hand so that the view is the same each time. Every x is -7.5 or less, which
    // keeps the trees beyond the fence at -3.4.
    const Tree trees[] = {{-7.5f, -3.0f, 1.1f, false}, {-10.5f, 2.0f, 1.3f, true}, {-8.0f, 6.5f, 0.9f, false},
                          {-12.0f, 10.5f, 1.4f, false}, {-9.0f, 14.5f, 1.1f, true}, {-7.8f, 19.0f, 1.0f, false},
                          {-11.5f, 23.0f, 1.5f, true}, {-8.4f, 27.5f, 1.1f, false}, {-10.0f, 32.0f, 1.3f, false},
                          {-16.0f, 5.0f, 1.6f, true},  {-17.0f, 17.0f, 1.8f, true}, {-15.5f, 28.0f, 1.5f, false},
                          {-19.0f, -4.0f, 1.7f, false}, {-20.0f, 36.0f, 1.9f, true}};
    // The parent is left at the origin, so the local positions given to the trees are also their
    // world positions. The hills and clouds are grouped the same way.
    auto& woods = engine.CreateObject("Trees");
    for (const Tree& t : trees) models::tree(engine, &woods, "Tree", t.scale, t.pine).transform().setLocalPosition({t.x, 0.0f, t.z});

    auto& far = engine.CreateObject("Hills");
    const glm::vec4 greens[] = {{0.30f, 0.56f, 0.30f, 1.0f}, {0.36f, 0.62f, 0.34f, 1.0f}, {0.26f, 0.50f, 0.32f, 1.0f}};
    // Packed as x, z, radius, height: the first entry is a hill at x -45, z -5 with radius 22 and
    // height 7. The vector's own y is therefore a z position in the world.
    const glm::vec4 hills[] = {{-45.0f, -5.0f, 22.0f, 7.0f}, {-55.0f, 22.0f, 28.0f, 10.0f}, {-42.0f, 42.0f, 20.0f, 6.0f},
                               {-70.0f, 8.0f, 30.0f, 14.0f}};
    // The bound must match the hills table. There are three greens for four hills, so the last
    // hill takes the first green again.
    for (int i = 0; i < 4; ++i)
        models::hill(engine, &far, "Hill", hills[i].z, hills[i].w, greens[i % 3]).transform().setLocalPosition({hills[i].x, 0.0f, hills[i].y});
    // High up, clear of the title.
    auto& sky = engine.CreateObject("Clouds");
    // Packed as x, height, z, scale.
    const glm::vec4 clouds[] = {{-60.0f, 20.5f, -30.0f, 2.6f}, {-60.0f, 18.0f, 58.0f, 3.0f}};
    for (const glm::vec4& c : clouds) models::cloud(engine, &sky, "Cloud", c.w).transform().setLocalPosition({c.x, c.y, c.z});
}

// The rider riding along the road, seen from the side; it rides to the right and starts again.
void buildRidingFigure(eng::Engine& engine) {
    auto& cam = kit::camera(engine, {11.0f, 2.7f, 15.25f}, {7.0f, 270.0f, 0.0f});
    cam.fov = 50.0f;
    cam.keepWidthOf = eng::Canvas::kReferenceResolution.x / eng::Canvas::kReferenceResolution.y;
    cam.clearFlags = eng::Camera::ClearFlags::Skybox;
    auto sky = std::make_shared<eng::Material>();
    sky->name = "MenuSky";
    sky->color = {0.26f, 0.50f, 0.88f, 1.0f};
    eng::renderSettings(engine).skybox = sky;
    buildRoad(engine);
    buildScenery(engine);

    auto& player = engine.CreateObject("MenuPlayer");
    player.transform().setPosition({kLaneX, 0.0f, 0.0f});
    const models::RiderParts rider = models::riderOnBicycle(engine, &player, models::playerLook(1));
    // The hero is drawn a size up, so that it reads at a glance behind the buttons.
    rider.root->transform().setLocalScale(glm::vec3(kHeroScale));
    models::animateRider(rider, game::MenuplayerMove::kRideClip, true);

    auto& mover = engine.CreateObject("MenuplayerMove").AddComponent<game::MenuplayerMove>();
    mover.player = player;
    mover.racer = *rider.root;
}

// A full-screen shade that also keeps presses from reaching the buttons behind a dialog.
// On a phone the box may be larger (`phoneSize`), its title still along its top.
eng::GameObject& dialog(eng::Engine& engine, eng::GameObject& ui, const std::string& name, const std::string& title,
                        glm::vec2 size, glm::vec2 phoneSize) {
    auto& root = kit::group(engine, ui, name);
    kit::reach(kit::button(engine, root, name + "Shade", "", {0.0f, 0.0f}, {1280.0f, 720.0f}, kShade).gameObject(), kit::kAllEdges);
    auto& box = kit::image(engine, root, name + "Box", {0.0f, 0.0f}, size, kit::colour::kDialog);
    kit::rounded(engine, box, 26.0f);
    auto& heading = kit::text(engine, root, name + "Title", title, {0.0f, size.y * 0.5f - 56.0f}, {size.x - 40.0f, 60.0f}, 38, kGold);
    if (phoneSize != size) {
        kit::onPhone(engine, box.gameObject(), {.size = phoneSize, .sprite = kit::roundedTexture(engine, phoneSize, 26.0f, kit::Face::Panel)});
        // A box that reaches the banner's band at the top keeps its title in its left corner.
        const float y = phoneSize.y * 0.5f - 56.0f;
        const bool underBanner = y + 30.0f > kBannerBottom;
        kit::onPhone(engine, heading.gameObject(),
                     {.at = glm::vec2(underBanner ? -0.5f * phoneSize.x + 180.0f : 0.0f, y),
                      .size = glm::vec2(underBanner ? 300.0f : phoneSize.x - 40.0f, 60.0f)});
    }
    return root;
}

}  // namespace

void buildMainMenu(eng::Engine& engine) {
    buildRidingFigure(engine);

    auto& music = engine.CreateObject("GameAudio");
    auto& bg = music.AddComponent<eng::AudioSource>();
    bg.clip = kit::tune("MenuMusic", {392, 440, 494, 523, 494, 440, 392, 0, 330, 392, 440, 392}, 0.3f);
    bg.loop = true;

    auto& menuObject = engine.CreateObject("MainMenu");
    menuObject.AddComponent<eng::AudioSource>();
    menuObject.AddComponent<game::TargetedFPS>().mainmenu = true;
    auto& menu = menuObject.AddComponent<game::MainMenuScript>();
    menu.btnclickSound = kit::clickSound();
    menu.game_audio = music;

    auto& ui = kit::canvas(engine);

    auto& panel = kit::group(engine, ui, "Menupanel");
    // A shade along the bottom keeps the buttons readable over the grass.
    kit::reach(kit::image(engine, panel, "BottomShade", {0.0f, -270.0f}, {1280.0f, 180.0f}, kWhite,
                                  kit::gradientTexture(engine, "MenuBottomShade", {0.0f, 0.0f, 0.0f, 0.0f}, {0.02f, 0.04f, 0.08f, 0.7f}))
                           .gameObject(),
               kit::kBottom | kit::kSides);
    // The top band belongs to the banner: the title stands below it.
    kit::shadowedText(engine, panel, "Title", "BIKE RACE", {0.0f, 205.0f}, {900.0f, 100.0f}, 88, kWhite, 5.0f);
    auto& play = kit::roundButton(engine, panel, "PlayButton", "PLAY", {0.0f, 82.0f}, {340.0f, 112.0f}, kPlay, 56);
    play.bind(menu, &game::MainMenuScript::playfunc);
    kit::pulse(play.gameObject(), 0.05f, 1.6f);
    // On a phone the bottom row is a fingertip tall: each button a little taller.
    const glm::vec2 rowOnPhone{270.0f, 100.0f};
    auto& settingsButton = kit::roundButton(engine, panel, "SettingsButton", "SETTINGS", {-330.0f, -262.0f}, {270.0f, 84.0f}, kBlue);
    settingsButton.bind(menu, &game::MainMenuScript::settingFunc);
    kit::onPhone(engine, settingsButton, rowOnPhone);
    auto& more = kit::roundButton(engine, panel, "MoreGamesButton", "MORE GAMES", {0.0f, -262.0f}, {270.0f, 84.0f}, kOrange);
    more.bind(menu, &game::MainMenuScript::moreFunc);
    kit::onPhone(engine, more, rowOnPhone);
    auto& share = kit::roundButton(engine, panel, "ShareButton", "SHARE", {330.0f, -262.0f}, {270.0f, 84.0f}, kBlue);
    kit::onPhone(engine, share, rowOnPhone);
    share.bind(menu, &game::MainMenuScript::shareFunc);
    // Sharing: the button also opens the share sheet with the game's store link.
    auto& sharer = share.gameObject().AddComponent<game::ShareGameLink>();
    sharer.link = "Race me in Bike Race! " + game::ShareGameLink::storePage(kAppId);
    share.bind(sharer, &game::ShareGameLink::shareText);

    // On a phone the switches keep to the left of a wider box, the links stand in a column on
    // the right, and every button is a fingertip tall.
    auto& settings = dialog(engine, ui, "settingPanel", "SETTINGS", {600.0f, 540.0f}, {1100.0f, 660.0f});
    const glm::vec2 switchOnPhone{200.0f, 100.0f}, linkOnPhone{340.0f, 100.0f};
    // A switch's row: its label, and ON and OFF in one place, the one that shows saying how it is.
    struct Switch {
        eng::Button* on;
        eng::Button* off;
    };
    auto row = [&](const std::string& name, const std::string& label, float y, float yOnPhone, const std::string& onName,
                   const std::string& offName) {
        auto& words = kit::text(engine, settings, name + "Label", label, {-110.0f, y}, {220.0f, 60.0f}, 34);
        kit::onPhone(engine, words.gameObject(), {.at = glm::vec2(-400.0f, yOnPhone)});
        Switch sw{&kit::roundButton(engine, settings, onName, "ON", {120.0f, y}, {170.0f, 64.0f}, kGreen),
                  &kit::roundButton(engine, settings, offName, "OFF", {120.0f, y}, {170.0f, 64.0f}, kGrey)};
        for (eng::Button* b : {sw.on, sw.off}) kit::onPhone(engine, *b, switchOnPhone, glm::vec2(-160.0f, yOnPhone));
        return sw;
    };
    const Switch sound = row("Sound", "Sound", 118.0f, 150.0f, "soundOnObj", "soundOffObj");
    sound.on->bind(menu, &game::MainMenuScript::ToggleSound);
    sound.off->bind(menu, &game::MainMenuScript::ToggleSound);
    const Switch musicSwitch = row("Music", "Music", 46.0f, 30.0f, "MusicOnObj", "MusicOffObj");
    musicSwitch.on->bind(menu, &game::MainMenuScript::musicOnFunc);
    musicSwitch.off->bind(menu, &game::MainMenuScript::musicOffFunc);
    // The see-through rider of the level's best race, beside the player in the races after a clear.
    const Switch ghost = row("Ghost", "Ghost", -26.0f, -90.0f, "GhostOnObj", "GhostOffObj");
    ghost.on->bind(menu, &game::MainMenuScript::ToggleGhost);
    ghost.off->bind(menu, &game::MainMenuScript::ToggleGhost);
    // The game's page in the store (to rate it or see it) and the privacy policy of the adverts.
    auto& links = settings.AddComponent<game::ShareGameLink>();
    auto& rate = kit::roundButton(engine, settings, "RateButton", "RATE US", {-185.0f, -106.0f}, {170.0f, 62.0f}, kOrange, 24);
    rate.bind(links, &game::ShareGameLink::Linker, game::ShareGameLink::storePage(kAppId) + "&showAllReviews=true");
    kit::onPhone(engine, rate, linkOnPhone, glm::vec2(270.0f, 150.0f), 0.0f, 34);
    auto& store = kit::roundButton(engine, settings, "StoreButton", "STORE PAGE", {0.0f, -106.0f}, {170.0f, 62.0f}, kBlue, 24);
    store.bind(links, &game::ShareGameLink::CustomLink, kAppId);
    kit::onPhone(engine, store, linkOnPhone, glm::vec2(270.0f, 30.0f), 0.0f, 34);
    auto& privacy = kit::roundButton(engine, settings, "PrivacyButton", "PRIVACY", {185.0f, -106.0f}, {170.0f, 62.0f}, kBlue, 24);
    privacy.bind(links, &game::ShareGameLink::PrivacyPolicy);
    kit::onPhone(engine, privacy, linkOnPhone, glm::vec2(270.0f, -90.0f), 0.0f, 34);
    auto& closeSettings = kit::roundButton(engine, settings, "CloseSettings", "CLOSE", {140.0f, -196.0f}, {230.0f, 72.0f}, kRed);
    closeSettings.bind(menu, &game::MainMenuScript::close_Btn);
    kit::onPhone(engine, closeSettings, {340.0f, 100.0f}, glm::vec2(270.0f, -230.0f));

    // Erasing the progress asks first: it cannot be undone.
    auto& callbacks = engine.CreateObject("AdCallBacks").AddComponent<game::AdCallBacks>();
    auto& erase = dialog(engine, ui, "resetPanel", "Erase all progress?", {620.0f, 320.0f}, {700.0f, 400.0f});
    auto& warning = kit::text(engine, erase, "ResetWarning", "Coins, bicycles, levels and settings start over.", {0.0f, 30.0f},
                              {560.0f, 40.0f}, 24);
    kit::onPhone(engine, warning.gameObject(), {.at = glm::vec2(0.0f, 40.0f), .size = glm::vec2(640.0f, 80.0f), .fontSize = 30});
    eng::Ref<eng::GameObject> eraseRef(erase);
    auto closeErase = [eraseRef] {
        if (eraseRef) eraseRef->SetActive(false);
    };
    const glm::vec2 answerOnPhone{220.0f, 100.0f};
    auto& eraseYes = kit::roundButton(engine, erase, "ResetYes", "ERASE", {-125.0f, -70.0f}, {210.0f, 82.0f}, kRed);
    eraseYes.bind(callbacks, &game::AdCallBacks::ResetStatus);
    eraseYes.bind(closeErase);
    kit::onPhone(engine, eraseYes, answerOnPhone, glm::vec2(-140.0f, -100.0f));
    auto& eraseNo = kit::roundButton(engine, erase, "ResetNo", "KEEP", {125.0f, -70.0f}, {210.0f, 82.0f}, kGreen);
    eraseNo.bind(closeErase);
    kit::onPhone(engine, eraseNo, answerOnPhone, glm::vec2(140.0f, -100.0f));
    erase.SetActive(false);
    auto& reset = kit::roundButton(engine, settings, "ResetButton", "RESET", {-140.0f, -196.0f}, {230.0f, 72.0f}, kGrey);
    reset.bind([eraseRef] {
        if (eraseRef) eraseRef->SetActive(true);
    });
    kit::onPhone(engine, reset, {300.0f, 100.0f}, glm::vec2(-300.0f, -230.0f));

    auto& quit = dialog(engine, ui, "quitPanel", "Do you want to quit?", {620.0f, 320.0f}, {620.0f, 320.0f});
    auto& leave = kit::roundButton(engine, quit, "YesButton", "YES", {-125.0f, -60.0f}, {210.0f, 82.0f}, kRed);
    leave.bind(menu, &game::MainMenuScript::Yes_Func);
    kit::onPhone(engine, leave, answerOnPhone, glm::vec2(-140.0f, -60.0f));
    // Staying in the game is one of the adverts' moments: AdMob's, else the video network's.
    auto& stay = kit::roundButton(engine, quit, "NoButton", "NO", {125.0f, -60.0f}, {210.0f, 82.0f}, kGreen);
    kit::onPhone(engine, stay, answerOnPhone, glm::vec2(140.0f, -60.0f));
    stay.bind(menu, &game::MainMenuScript::No_Func);
    stay.bind(callbacks, &game::AdCallBacks::Orvane_AdMob_StartApp_Interstitial);
    quit.SetActive(false);

    // The hidden tap area for the frame-rate counter, in the top right corner.
    auto& meter = kit::frameRateText(engine, ui, "Fpsmeter");
    auto& tap = kit::button(engine, ui, "fpsTrigger", "", {590.0f, 310.0f}, {100.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    auto& trigger = tap.gameObject().AddComponent<game::fpsTrigger>();
    trigger.Fpsmeter = meter;
    tap.bind(trigger, &game::fpsTrigger::OnClick);

    // What SHARE and MORE GAMES did, above their row.
    auto& said = kit::text(engine, panel, "MenuNotice", "", {0.0f, -192.0f}, {900.0f, 40.0f}, 26, kGold);
    kit::onPhone(engine, said.gameObject(), {.at = glm::vec2(0.0f, -180.0f), .fontSize = 30});
    said.gameObject().AddComponent<game::HideAfterDelay>().delay = 3.0f;
    said.gameObject().SetActive(false);
    menu.notice = said;

    menu.Menupanel = panel;
    menu.quitPanel = quit;
    menu.quitNo = stay;
    menu.settingPanel = settings;
    menu.soundOnObj = sound.on->gameObject();
    menu.soundOffObj = sound.off->gameObject();
    menu.MusicOnObj = musicSwitch.on->gameObject();
    menu.MusicOffObj = musicSwitch.off->gameObject();
    menu.ghostOnObj = ghost.on->gameObject();
    menu.ghostOffObj = ghost.off->gameObject();
}

}  // namespace scenes
