// Build index 1: the main menu over a rider riding along a road.
#include "game/menus/MainMenuScript.h"
#include "game/menus/ShareGameLink.h"
#include "game/menus/MenuplayerMove.h"
#include "game/menus/TargetedFPS.h"
#include "game/menus/fpsTrigger.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

using kit::colour::kBlue;
using kit::colour::kGreen;
using kit::colour::kGrey;
using kit::colour::kOrange;
using kit::colour::kPanel;
using kit::colour::kRed;
using kit::colour::kShade;
using kit::colour::kWhite;

// The road and the rider seen from the side; the rider rides to the right and starts again.
void buildRidingFigure(eng::Engine& engine) {
    kit::camera(engine, {12.0f, 4.5f, 15.0f}, {16.0f, 270.0f, 0.0f});
    kit::box(engine, nullptr, "Road", {0.0f, -0.05f, 15.0f}, {4.0f, 0.1f, 80.0f}, {0.3f, 0.3f, 0.32f, 1.0f});
    kit::box(engine, nullptr, "Grass", {0.0f, -0.1f, 15.0f}, {60.0f, 0.1f, 80.0f}, {0.3f, 0.6f, 0.25f, 1.0f});

    const kit::RiderFigure figure = kit::riderFigure(engine, nullptr, "MenuPlayer", {0.0f, 0.0f, 0.0f}, kRed);
    auto& anim = figure.racer->AddComponent<eng::Animation>();
    anim.AddClip({game::MenuplayerMove::kRideClip, 1.0f, kit::poseRiding});
    anim.setDefaultClip(game::MenuplayerMove::kRideClip);

    auto& mover = engine.CreateObject("MenuplayerMove").AddComponent<game::MenuplayerMove>();
    mover.player = figure.root;
    mover.racer = figure.racer;
}

// A full-screen shade that also keeps presses from reaching the buttons behind a dialog.
eng::GameObject& dialog(eng::Engine& engine, eng::GameObject& ui, const std::string& name, const std::string& title,
                        glm::vec2 size) {
    auto& root = kit::group(engine, ui, name);
    kit::button(engine, root, name + "Shade", "", {0.0f, 0.0f}, {1280.0f, 720.0f}, kShade);
    kit::image(engine, root, name + "Box", {0.0f, 0.0f}, size, kPanel);
    kit::text(engine, root, name + "Title", title, {0.0f, size.y * 0.5f - 50.0f}, {size.x - 40.0f, 60.0f}, 38);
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
    kit::text(engine, panel, "Title", "BIKE RACE", {0.0f, 270.0f}, {900.0f, 110.0f}, 84, kWhite);
    kit::button(engine, panel, "PlayButton", "PLAY", {0.0f, 125.0f}, {320.0f, 110.0f}, kGreen, 52)
        .bind(menu, &game::MainMenuScript::playfunc);
    kit::button(engine, panel, "SettingsButton", "SETTINGS", {-330.0f, -230.0f}, {260.0f, 80.0f}, kBlue)
        .bind(menu, &game::MainMenuScript::settingFunc);
    kit::button(engine, panel, "MoreGamesButton", "MORE GAMES", {0.0f, -230.0f}, {260.0f, 80.0f}, kOrange)
        .bind(menu, &game::MainMenuScript::moreFunc);
    auto& share = kit::button(engine, panel, "ShareButton", "SHARE", {330.0f, -230.0f}, {260.0f, 80.0f}, kBlue);
    share.bind(menu, &game::MainMenuScript::shareFunc);
    // Sharing: the button also opens the share sheet with the game's store link.
    auto& sharer = share.gameObject().AddComponent<game::ShareGameLink>();
    sharer.link = "Race me in Bike Race! " + game::ShareGameLink::storePage("com.quillfen.bikerace");
    share.bind(sharer, &game::ShareGameLink::shareText);

    auto& settings = dialog(engine, ui, "settingPanel", "SETTINGS", {560.0f, 420.0f});
    kit::text(engine, settings, "SoundLabel", "Sound", {-120.0f, 50.0f}, {200.0f, 60.0f}, 32);
    auto& soundOn = kit::button(engine, settings, "soundOnObj", "ON", {110.0f, 50.0f}, {160.0f, 70.0f}, kGreen);
    soundOn.bind(menu, &game::MainMenuScript::ToggleSound);
    auto& soundOff = kit::button(engine, settings, "soundOffObj", "OFF", {110.0f, 50.0f}, {160.0f, 70.0f}, kGrey);
    soundOff.bind(menu, &game::MainMenuScript::ToggleSound);
    kit::text(engine, settings, "MusicLabel", "Music", {-120.0f, -50.0f}, {200.0f, 60.0f}, 32);
    auto& musicOn = kit::button(engine, settings, "MusicOnObj", "ON", {110.0f, -50.0f}, {160.0f, 70.0f}, kGreen);
    musicOn.bind(menu, &game::MainMenuScript::musicOnFunc);
    auto& musicOff = kit::button(engine, settings, "MusicOffObj", "OFF", {110.0f, -50.0f}, {160.0f, 70.0f}, kGrey);
    musicOff.bind(menu, &game::MainMenuScript::musicOffFunc);
    kit::button(engine, settings, "CloseSettings", "CLOSE", {0.0f, -150.0f}, {220.0f, 70.0f}, kRed)
        .bind(menu, &game::MainMenuScript::close_Btn);

    auto& quit = dialog(engine, ui, "quitPanel", "Do you want to quit?", {600.0f, 320.0f});
    kit::button(engine, quit, "YesButton", "YES", {-120.0f, -60.0f}, {200.0f, 80.0f}, kRed)
        .bind(menu, &game::MainMenuScript::Yes_Func);
    kit::button(engine, quit, "NoButton", "NO", {120.0f, -60.0f}, {200.0f, 80.0f}, kGreen)
        .bind(menu, &game::MainMenuScript::No_Func);
    quit.SetActive(false);

    // The hidden tap area for the frame-rate counter, in the top right corner.
    auto& meter = kit::frameRateText(engine, ui, "Fpsmeter");
    auto& tap = kit::button(engine, ui, "fpsTrigger", "", {590.0f, 310.0f}, {100.0f, 100.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    auto& trigger = tap.gameObject().AddComponent<game::fpsTrigger>();
    trigger.Fpsmeter = meter;
    tap.bind(trigger, &game::fpsTrigger::OnClick);

    menu.Menupanel = panel;
    menu.quitPanel = quit;
    menu.settingPanel = settings;
    menu.soundOnObj = soundOn.gameObject();
    menu.soundOffObj = soundOff.gameObject();
    menu.MusicOnObj = musicOn.gameObject();
    menu.MusicOffObj = musicOff.gameObject();
}

}  // namespace scenes
