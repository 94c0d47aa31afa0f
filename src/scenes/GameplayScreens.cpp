// The race's screen UI: the HUD inside the control panel, the start lights, the revive bar and the
// video offer, the pause screen, the end banners and screens, and the buttons bound to their
// operations. Layout in the canvas's 1280x720 reference pixels, from the centre, y up.
#include <cmath>
#include <numbers>

#include "game/ads/LargerBannerCall.h"
#include "game/ads/LevelCompleteAd.h"
#include "game/ads/LevelFailAd.h"
#include "game/ads/LevelInter.h"
#include "game/menus/HideAfterDelay.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/anim/Animation.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

namespace scenes::gameplay {

namespace {

using namespace kit::colour;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
const glm::vec4 kBackdrop{0.09f, 0.12f, 0.19f, 1.0f};
const glm::vec2 kScreen{1280.0f, 720.0f};

eng::GameObject& hidden(eng::GameObject& o) {
    o.SetActive(false);
    return o;
}

// A label over a value, as the HUD boxes and the stats panel show them.
eng::Text& labelled(eng::Engine& e, eng::GameObject& parent, const std::string& name, const std::string& label,
                    glm::vec2 at, glm::vec2 size) {
    auto& box = kit::image(e, parent, name, at, size, kPanel).gameObject();
    kit::text(e, box, name + "Label", label, {0.0f, size.y * 0.25f}, {size.x, size.y * 0.45f}, 18, kGold);
    return kit::text(e, box, name + "Value", "0", {0.0f, -size.y * 0.18f}, {size.x, size.y * 0.55f}, 30);
}

// A needle that turns about its hub: the texture is clear on its left half.
std::shared_ptr<eng::Texture> needleTexture() {
    auto t = eng::Texture::solid("Needle", kRed, 32, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) t->rgba[(static_cast<size_t>(y) * 32 + x) * 4 + 3] = 0;
    return t;
}

struct Hud {
    eng::GameObject* idlePanel = nullptr;
};

Hud hud(eng::Engine& e, eng::GameObject& canvas, Riders& riders, CameraRig& camera, game::SimpleGUI& race) {
    game::playerControl& pc = *riders.control;
    auto& idle = kit::group(e, canvas, "idlePanel");

    kit::button(e, idle, "PauseButton", "II", {-590.0f, 310.0f}, {80.0f, 70.0f}, kPanel, 34)
        .bind(race, &game::SimpleGUI::pause_Func);
    riders.ranking->playerPosText = labelled(e, idle, "Position", "POS", {-470.0f, 310.0f}, {130.0f, 70.0f});

    auto& bar = kit::image(e, idle, "ProgressBar", {0.0f, 322.0f}, {560.0f, 10.0f}, kGrey).gameObject();
    eng::Ref<eng::Image>* markers[kRivals] = {&pc.enemyImg1, &pc.enemyImg2, &pc.enemyImg3, &pc.enemyImg4,
                                              &pc.enemyImg5, &pc.enemyImg6, &pc.enemyImg7, &pc.enemyImg8};
    for (int i = 0; i < kRivals; ++i)
        *markers[i] = kit::image(e, bar, "RivalMarker" + std::to_string(i + 1), {-280.0f, -14.0f}, {14.0f, 14.0f},
                                 riders.jerseys[static_cast<size_t>(i)]);
    pc.carImage = kit::image(e, bar, "PlayerMarker", {-280.0f, 16.0f}, {22.0f, 22.0f}, kBlue);
    riders.ranking->playerPosText1 = kit::text(e, idle, "PositionSmall", "1", {318.0f, 322.0f}, {50.0f, 30.0f}, 22, kGold);

    pc.coinsCount = labelled(e, idle, "Coins", "COINS", {480.0f, 310.0f}, {150.0f, 70.0f});
    pc.lifes = labelled(e, idle, "Lives", "LIVES", {-470.0f, 232.0f}, {130.0f, 70.0f});

    auto& boost = kit::button(e, idle, "BoostButton", "BOOST", {560.0f, 60.0f}, {140.0f, 140.0f}, kOrange, 28);
    boost.bind(pc, &game::playerControl::boost_Func);
    pc.boostText = kit::text(e, boost.gameObject(), "BoostCount", "0", {0.0f, -45.0f}, {120.0f, 36.0f}, 26, kInk);
    auto& flash = boost.gameObject().AddComponent<eng::Animation>();
    flash.AddClip({"flash", 0.6f,
                   [](eng::GameObject& o, float t) {
                       if (auto* img = o.GetComponent<eng::Image>())
                           img->color = glm::mix(kOrange, kGold, 0.5f + 0.5f * std::sin(kTau * t / 0.6f));
                   },
                   eng::WrapMode::Loop});
    flash.setDefaultClip("flash");
    flash.setEnabled(false);
    pc.flashing_Button = boost.gameObject();

    kit::button(e, idle, "CameraButton", "CAM", {560.0f, 200.0f}, {110.0f, 60.0f}, kBlue, 24)
        .bind(*camera.motor, &game::MotorCamera::CamView);

    auto& dial = kit::image(e, idle, "Speedometer", {0.0f, -285.0f}, {240.0f, 130.0f}, kPanel).gameObject();
    kit::text(e, dial, "SpeedLabel", "SPEED", {0.0f, 45.0f}, {220.0f, 28.0f}, 18, kGold);
    kit::text(e, dial, "SpeedZero", "0", {-100.0f, -20.0f}, {30.0f, 24.0f}, 16, kGrey);
    kit::text(e, dial, "SpeedTop", "MAX", {95.0f, -20.0f}, {44.0f, 24.0f}, 16, kGrey);
    pc.needle = kit::image(e, dial, "Needle", {0.0f, -35.0f}, {180.0f, 8.0f}, kWhite, needleTexture());
    pc.distanceText = kit::text(e, dial, "DistanceText", "0", {0.0f, -52.0f}, {220.0f, 26.0f}, 20);
    return {&idle};
}

void startLights(eng::Engine& e, eng::GameObject& canvas, CameraRig& camera, game::SimpleGUI& race) {
    auto& panel = kit::group(e, canvas, "TrafficPanel", {0.0f, 170.0f});
    // The lights go away soon after the start.
    panel.AddComponent<game::HideAfterDelay>().delay = 2.5f;
    auto& housing = kit::image(e, panel, "trafficlight", {}, {300.0f, 100.0f}, kInk).gameObject();
    kit::text(e, housing, "LightsLabel", "GET READY", {0.0f, 72.0f}, {300.0f, 40.0f}, 26, kGold);
    hidden(kit::image(e, housing, "Lamp1", {-90.0f, 0.0f}, {70.0f, 70.0f}, kRed).gameObject());
    hidden(kit::image(e, housing, "Lamp2", {0.0f, 0.0f}, {70.0f, 70.0f}, kOrange).gameObject());
    hidden(kit::image(e, housing, "Lamp3", {90.0f, 0.0f}, {70.0f, 70.0f}, kGreen).gameObject());
    camera.motor->trafficPanel = hidden(panel);
    race.trafficlight = housing;
}

void reviveOffer(eng::Engine& e, eng::GameObject& canvas, game::SimpleGUI& race) {
    auto& bar = kit::group(e, canvas, "lifeBar", {0.0f, 40.0f});
    kit::image(e, bar, "LifeBarBox", {}, {540.0f, 230.0f}, kPanel);
    kit::text(e, bar, "ReviveTitle", "REVIVE?", {0.0f, 70.0f}, {500.0f, 50.0f}, 40);
    kit::image(e, bar, "FillBack", {0.0f, 10.0f}, {440.0f, 24.0f}, kGrey);
    auto& fill = kit::image(e, bar, "FillBar", {0.0f, 10.0f}, {440.0f, 24.0f}, kGreen);
    fill.filled = true;
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    kit::button(e, bar, "ReviveButton", "REVIVE", {-120.0f, -65.0f}, {210.0f, 70.0f}, kGreen)
        .bind(race, &game::SimpleGUI::watch_video);
    kit::button(e, bar, "CloseButton", "NO THANKS", {120.0f, -65.0f}, {210.0f, 70.0f}, kRed, 26)
        .bind(race, &game::SimpleGUI::close_Func);
    race.lifeBar = hidden(bar);
    race.fillBarImg = fill;

    auto& video = kit::group(e, canvas, "VideoPanel");
    kit::image(e, video, "VideoShade", {}, kScreen, kShade);
    kit::image(e, video, "VideoBox", {}, {600.0f, 260.0f}, kPanel);
    kit::text(e, video, "VideoTitle", "WATCH A VIDEO TO RIDE ON?", {0.0f, 60.0f}, {560.0f, 60.0f}, 30);
    kit::button(e, video, "YesButton", "YES", {-120.0f, -60.0f}, {200.0f, 70.0f}, kGreen)
        .bind(race, &game::SimpleGUI::yes_Func);
    kit::button(e, video, "NoButton", "NO", {120.0f, -60.0f}, {200.0f, 70.0f}, kRed)
        .bind(race, &game::SimpleGUI::No_Func);
    race.VideoPanel = hidden(video);
}

void pauseScreen(eng::Engine& e, eng::GameObject& canvas, game::SimpleGUI& race) {
    auto& pause = kit::group(e, canvas, "pausePanel");
    // The shade is a button too, so that a tap beside the dialog reaches nothing behind it.
    kit::button(e, pause, "PauseShade", "", {}, kScreen, kShade);
    kit::image(e, pause, "PauseBox", {}, {520.0f, 420.0f}, kPanel);
    kit::text(e, pause, "PauseTitle", "PAUSED", {0.0f, 150.0f}, {480.0f, 70.0f}, 48);
    kit::button(e, pause, "ResumeButton", "RESUME", {0.0f, 50.0f}, {300.0f, 75.0f}, kGreen)
        .bind(race, &game::SimpleGUI::resume_Func);
    // Restarting from the pause abandons the race: its coins are not banked.
    kit::button(e, pause, "ReloadButton", "RESTART", {0.0f, -45.0f}, {300.0f, 75.0f}, kOrange)
        .bind(race, &game::SimpleGUI::AutoReload);
    kit::button(e, pause, "PauseHomeButton", "HOME", {0.0f, -140.0f}, {300.0f, 75.0f}, kBlue)
        .bind(race, &game::SimpleGUI::home);
    race.pausePanel = pause;  // the setup hides it
}

void endScreens(eng::Engine& e, eng::GameObject& canvas, Riders& riders, game::SimpleGUI& race) {
    auto banner = [&](const std::string& name, const std::string& words, const glm::vec4& c) -> eng::GameObject& {
        auto& b = kit::image(e, canvas, name, {0.0f, 150.0f}, {700.0f, 110.0f}, c).gameObject();
        kit::text(e, b, name + "Text", words, {}, {680.0f, 100.0f}, 56);
        return hidden(b);
    };
    race.CompleteBar = banner("CompleteBar", "FINISHED!", kGreen);
    race.FailBar = banner("FailBar", "RACE LOST", kRed);

    auto& over = kit::image(e, canvas, "gmOvrpanel", {}, kScreen, kBackdrop).gameObject();
    kit::text(e, over, "GameOverTitle", "GAME OVER", {0.0f, 270.0f}, {800.0f, 90.0f}, 64, kRed);
    race.gmOvrpanel = hidden(over);

    auto& clear = kit::image(e, canvas, "LvlClearPanel", {}, kScreen, kBackdrop).gameObject();
    kit::text(e, clear, "LevelClearTitle", "LEVEL CLEAR", {0.0f, 270.0f}, {800.0f, 90.0f}, 64, kGold);
    kit::button(e, clear, "NextButton", "NEXT LEVEL", {0.0f, -130.0f}, {320.0f, 80.0f}, kGreen)
        .bind(race, &game::SimpleGUI::loadNextLevel);
    race.LvlClearPanel = hidden(clear);

    auto& stats = kit::image(e, canvas, "statsPanel", {0.0f, 60.0f}, {600.0f, 220.0f}, kPanel).gameObject();
    game::playerControl& pc = *riders.control;
    auto column = [&](const char* name, const char* label, float x) -> eng::Text& {
        auto& p = kit::group(e, stats, name, {x, 0.0f});
        kit::text(e, p, std::string(name) + "Label", label, {0.0f, 45.0f}, {180.0f, 40.0f}, 22, kGold);
        return kit::text(e, p, std::string(name) + "Value", "0", {0.0f, -20.0f}, {180.0f, 70.0f}, 48);
    };
    pc.speedText = column("speedPanel", "SPEED", -190.0f);
    pc.distText = column("distPanel", "DISTANCE", 0.0f);
    pc.posText = column("posPanel", "POSITION", 190.0f);
    race.speedPanel = stats.findChild("speedPanel");
    race.distPanel = stats.findChild("distPanel");
    race.posPanel = stats.findChild("posPanel");
    for (auto* p : {race.speedPanel.get(), race.distPanel.get(), race.posPanel.get()}) hidden(*p);

    // The stats slide in; the end of that animation brings up the end-screen buttons.
    auto& slide = stats.AddComponent<eng::Animation>();
    eng::Ref<game::SimpleGUI> controller(race);
    slide.AddClip({"statsIn", 0.6f,
                   [controller](eng::GameObject& o, float t) {
                       const float s = 0.7f + 0.3f * std::min(1.0f, t / 0.6f);
                       o.transform().setLocalScale({s, s, 1.0f});
                       if (t >= 0.6f && controller) controller->load4();
                   },
                   eng::WrapMode::Once});
    slide.setDefaultClip("statsIn");
    race.statsPanel = hidden(stats);

    auto& buttons = kit::group(e, canvas, "buttonPanel", {0.0f, -250.0f});
    kit::button(e, buttons, "RestartButton", "RESTART", {-170.0f, 0.0f}, {300.0f, 80.0f}, kOrange)
        .bind(race, &game::SimpleGUI::restart_Func);
    kit::button(e, buttons, "HomeButton", "HOME", {170.0f, 0.0f}, {300.0f, 80.0f}, kBlue)
        .bind(race, &game::SimpleGUI::home);
    race.buttonPanel = hidden(buttons);
}

}  // namespace

void buildScreens(eng::Engine& engine, Riders& riders, CameraRig& camera, game::SimpleGUI& race) {
    auto& canvas = kit::canvas(engine);
    const Hud h = hud(engine, canvas, riders, camera, race);
    race.idlePanel = *h.idlePanel;
    camera.motor->idlePanel = *h.idlePanel;
    startLights(engine, canvas, camera, race);
    reviveOffer(engine, canvas, race);
    pauseScreen(engine, canvas, race);
    endScreens(engine, canvas, riders, race);
    race.Fpstext = kit::frameRateText(engine, canvas);

    // Adverts: the large banner over both end screens in place of the standard one (which comes
    // back when the race scene is left), an interstitial 3 s after a clear, and the large banner
    // with an interstitial try at every pause. The pause panel is built shown and hidden by the
    // race setup, which counts as its first opening: the interstitials start with the first pause.
    race.gmOvrpanel->AddComponent<game::LevelFailAd>().destroybanner = true;
    race.LvlClearPanel->AddComponent<game::LargerBannerCall>();
    race.LvlClearPanel->AddComponent<game::LevelCompleteAd>();
    race.pausePanel->AddComponent<game::LevelInter>();
}

}  // namespace scenes::gameplay
