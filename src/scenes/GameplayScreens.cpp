// The race's screen UI: the HUD inside the control panel, the start lights, the revive bar and the
// video offer, the pause screen, the end banners and screens, and the buttons bound to their
// operations. Layout in the canvas's 1280x720 reference pixels, from the centre, y up; the canvas
// scales it evenly, so a 1920x1080 screen shows the same layout half as large again.
#include <cmath>
#include <numbers>
#include <optional>

#include "game/ads/AdCallBacks.h"
#include "game/ads/LargerBannerCall.h"
#include "game/ads/LevelCompleteAd.h"
#include "game/ads/LevelFailAd.h"
#include "game/ads/LevelInter.h"
#include "game/menus/HideAfterDelay.h"
#include "game/race/BumpFeedback.h"
#include "game/racecontrol/KeysHelp.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/TiltHelp.h"
#include "game/state/Prefs.h"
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
const glm::vec4 kHudPlate{0.06f, 0.08f, 0.13f, 0.78f};
const glm::vec4 kHudEdge{1.0f, 1.0f, 1.0f, 0.22f};
const glm::vec4 kDialogPlate{0.1f, 0.13f, 0.2f, 0.97f};
const glm::vec4 kDialogEdge{0.98f, 0.8f, 0.18f, 0.85f};
const glm::vec4 kLabel{0.98f, 0.82f, 0.3f, 1.0f};
const glm::vec2 kScreen{1280.0f, 720.0f};
// The needle's angle at a standstill and at top speed (the rider's speedometer rule).
constexpr float kNeedleRest = 200.0f;
constexpr float kNeedleTop = 0.0f;

eng::GameObject& hidden(eng::GameObject& o) {
    o.SetActive(false);
    return o;
}

// A rounded plate: a HUD box or a dialog.
eng::Image& plate(eng::Engine& e, eng::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                  const glm::vec4& fill = kHudPlate, const glm::vec4& edge = kHudEdge, float radius = 14.0f) {
    return kit::image(e, parent, name, at, size, kWhite, art::panel(e, name, size, fill, edge, radius));
}

// A button with a raised, rounded face in its colour.
eng::Button& pressable(eng::Engine& e, eng::GameObject& parent, const std::string& name, const std::string& label,
                       glm::vec2 at, glm::vec2 size, const glm::vec4& c, int fontSize = 30) {
    auto& b = kit::button(e, parent, name, label, at, size, c, fontSize);
    if (auto* img = b.gameObject().GetComponent<eng::Image>()) {
        img->sprite = art::button(e, name, size, c);
        img->color = kWhite;
    }
    return b;
}

// The phone forms: a pressable a fingertip at least, a plate larger, each face drawn again for its
// size; a text moved, resized or in larger letters.
void onPhone(eng::Engine& e, eng::Button& b, glm::vec2 size, std::optional<glm::vec2> at, const glm::vec4& c) {
    kit::onPhone(e, b.gameObject(), {.at = at, .size = size, .sprite = art::button(e, b.gameObject().name(), size, c)});
}
void onPhone(eng::Engine& e, eng::Image& plate, glm::vec2 size, std::optional<glm::vec2> at, const glm::vec4& fill = kHudPlate,
             const glm::vec4& edge = kHudEdge, float radius = 14.0f) {
    kit::onPhone(e, plate.gameObject(), {.at = at, .size = size, .sprite = art::panel(e, plate.gameObject().name(), size, fill, edge, radius)});
}
void onPhone(eng::Engine& e, eng::Text& t, std::optional<glm::vec2> at, std::optional<glm::vec2> size, int fontSize) {
    kit::onPhone(e, t.gameObject(), {.at = at, .size = size, .fontSize = fontSize});
}
// A phone form for a part found by name under `root`.
void onPhone(eng::Engine& e, eng::GameObject& root, const char* name, eng::PhoneLayout::Form form) {
    if (eng::Transform* t = root.transform().Find(name)) kit::onPhone(e, t->gameObject(), std::move(form));
}

eng::Image& picture(eng::Engine& e, eng::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                    std::shared_ptr<eng::Texture> sprite, const glm::vec4& tint = kWhite) {
    return kit::image(e, parent, name, at, size, tint, std::move(sprite));
}

// A HUD box with a small label over its value.
eng::Text& labelled(eng::Engine& e, eng::GameObject& parent, const std::string& name, const std::string& label,
                    glm::vec2 at, glm::vec2 size) {
    auto& box = plate(e, parent, name, at, size).gameObject();
    kit::text(e, box, name + "Label", label, {0.0f, size.y * 0.27f}, {size.x, size.y * 0.36f}, 15, kLabel);
    return kit::text(e, box, name + "Value", "0", {0.0f, -size.y * 0.13f}, {size.x, size.y * 0.6f}, 32);
}

// A HUD box with an icon on the left of its value.
eng::Text& iconBox(eng::Engine& e, eng::GameObject& parent, const std::string& name, art::Icon kind, glm::vec2 at,
                   glm::vec2 size) {
    auto& box = plate(e, parent, name, at, size).gameObject();
    const float iconSize = size.y - 22.0f;
    picture(e, box, name + "Icon", {-0.5f * size.x + 10.0f + 0.5f * iconSize, 0.0f}, glm::vec2(iconSize),
            art::icon(e, name + "Icon", kind));
    const float textWidth = size.x - iconSize - 20.0f;
    return kit::text(e, box, name + "Value", "0", {0.5f * size.x - 10.0f - 0.5f * textWidth, 0.0f},
                     {textWidth, size.y - 12.0f}, 34);
}

// The rider's health under the lives: four bars, one lost at every bump (the fall comes with the
// fourth), and the red flash of a bump over the whole screen.
void healthAndFlash(eng::Engine& e, eng::GameObject& canvas, eng::GameObject& idle) {
    auto& feedback = e.CreateObject("BumpFeedback").AddComponent<game::BumpFeedback>();
    auto& plateImage = plate(e, idle, "Health", {-472.0f, 184.0f}, {132.0f, 44.0f});
    auto& box = plateImage.gameObject();
    onPhone(e, plateImage, {150.0f, 70.0f}, glm::vec2(-452.0f, 148.0f));
    onPhone(e, kit::text(e, box, "HealthLabel", "HEALTH", {0.0f, 11.0f}, {132.0f, 16.0f}, 13, kLabel), glm::vec2(0.0f, 14.0f),
            glm::vec2(150.0f, 30.0f), 28);
    for (int i = 0; i < 4; ++i) {
        auto& bar = kit::image(e, box, "HealthBar", {-42.0f + 28.0f * i, -8.0f}, {24.0f, 12.0f}, kWhite);
        kit::onPhone(e, bar.gameObject(), {.at = glm::vec2(-42.0f + 28.0f * i, -20.0f)});
        feedback.healthBars.emplace_back(bar);
    }
    feedback.flash = kit::image(e, canvas, "BumpFlash", {}, kScreen, {0.9f, 0.1f, 0.08f, 0.0f});
    kit::reach(feedback.flash->gameObject(), kit::kAllEdges);
}

struct Hud {
    eng::GameObject* idlePanel = nullptr;
};

void progressBar(eng::Engine& e, eng::GameObject& idle, Riders& riders) {
    game::playerControl& pc = *riders.control;
    // The markers' x is set by the rider inside the bar: -280 at the start to about 260 at the finish.
    auto& back = plate(e, idle, "ProgressPlate", {8.0f, 314.0f}, {680.0f, 76.0f});
    auto& bar = picture(e, back.gameObject(), "ProgressBar", {-8.0f, 0.0f}, {572.0f, 14.0f},
                        art::progressTrack(e, "ProgressBar", {572.0f, 14.0f}))
                    .gameObject();
    picture(e, bar, "FinishFlag", {300.0f, 2.0f}, {30.0f, 30.0f}, art::icon(e, "FinishFlag", art::Icon::Flag));
    eng::Ref<eng::Image>* markers[kRivals] = {&pc.enemyImg1, &pc.enemyImg2, &pc.enemyImg3, &pc.enemyImg4,
                                              &pc.enemyImg5, &pc.enemyImg6, &pc.enemyImg7, &pc.enemyImg8};
    for (int i = 0; i < kRivals; ++i) {
        const std::string name = "RivalMarker" + std::to_string(i + 1);
        *markers[i] = picture(e, bar, name, {-280.0f, -17.0f}, {17.0f, 17.0f},
                              art::marker(e, name, riders.jerseys[static_cast<size_t>(i)], false));
    }
    pc.carImage = picture(e, bar, "PlayerMarker", {-280.0f, 19.0f}, {24.0f, 24.0f}, art::marker(e, "PlayerMarker", kBlue, true));
    riders.ranking->playerPosText1 = kit::text(e, back.gameObject(), "PositionSmall", "1", {326.0f, 0.0f}, {36.0f, 40.0f}, 26, kLabel);
}

void speedometer(eng::Engine& e, eng::GameObject& idle, game::playerControl& pc) {
    // Bottom left of the middle, between the brake pad and the rider.
    auto& dial = plate(e, idle, "Speedometer", {-290.0f, -268.0f}, {290.0f, 176.0f}).gameObject();
    const glm::vec2 hub{0.0f, -12.0f};
    picture(e, dial, "DialFace", hub, {204.0f, 204.0f}, art::dialFace(e, "DialFace", 256, kNeedleRest, kNeedleTop));
    kit::text(e, dial, "SpeedLabel", "SPEED", hub + glm::vec2(0.0f, 36.0f), {120.0f, 24.0f}, 16, kLabel);
    kit::text(e, dial, "SpeedZero", "0", hub + glm::vec2(-104.0f, -50.0f), {30.0f, 24.0f}, 16, kGrey);
    kit::text(e, dial, "SpeedTop", "MAX", hub + glm::vec2(124.0f, -14.0f), {40.0f, 22.0f}, 14, kGrey);
    pc.needle = picture(e, dial, "Needle", hub, {188.0f, 14.0f}, art::needle(e, "Needle"));
    pc.needle->transform().setLocalEulerAngles({0.0f, 0.0f, kNeedleRest});
    picture(e, dial, "NeedleHub", hub, {24.0f, 24.0f}, art::disc(e, "NeedleHub", 48, {0.95f, 0.95f, 0.97f, 1.0f}, {0.2f, 0.2f, 0.24f, 1.0f}, 0.25f));
    kit::text(e, dial, "DistanceLabel", "DISTANCE  m", hub + glm::vec2(0.0f, -38.0f), {200.0f, 18.0f}, 13, kLabel);
    pc.distanceText = kit::text(e, dial, "DistanceText", "0", hub + glm::vec2(0.0f, -60.0f), {220.0f, 28.0f}, 24);
    onPhone(e, dial, "SpeedLabel", {.size = glm::vec2(120.0f, 30.0f), .fontSize = 28});
    onPhone(e, dial, "SpeedZero", {.at = hub + glm::vec2(-108.0f, -50.0f), .size = glm::vec2(36.0f, 30.0f), .fontSize = 28});
    onPhone(e, dial, "SpeedTop", {.at = hub + glm::vec2(120.0f, -14.0f), .size = glm::vec2(64.0f, 30.0f), .fontSize = 28});
    onPhone(e, dial, "DistanceLabel", {.at = hub + glm::vec2(0.0f, -30.0f), .size = glm::vec2(220.0f, 30.0f), .fontSize = 28});
    onPhone(e, *pc.distanceText, hub + glm::vec2(0.0f, -63.0f), glm::vec2(220.0f, 32.0f), 30);
}

void boostButton(eng::Engine& e, eng::GameObject& idle, game::playerControl& pc) {
    const glm::vec2 size{132.0f, 132.0f};
    auto& boost = kit::button(e, idle, "BoostButton", "", {560.0f, 68.0f}, size, kOrange);
    auto* face = boost.gameObject().GetComponent<eng::Image>();
    face->sprite = art::disc(e, "BoostButton", 160, kWhite, {0.62f, 0.62f, 0.62f, 1.0f}, 0.09f);
    boost.bind(pc, &game::playerControl::boost_Func);
    auto& knob = boost.gameObject();
    picture(e, knob, "BoostIcon", {0.0f, 14.0f}, {62.0f, 62.0f}, art::icon(e, "BoostIcon", art::Icon::Bolt), kInk);
    kit::text(e, knob, "BoostLabel", "BOOST", {0.0f, -26.0f}, {110.0f, 24.0f}, 18, kInk);
    // The stored boosts in a badge on the button's shoulder.
    kit::image(e, knob, "BoostBadge", {42.0f, 42.0f}, {36.0f, 36.0f}, kWhite, art::disc(e, "BoostBadge", 48, kInk, kWhite, 0.12f));
    pc.boostText = kit::text(e, knob, "BoostCount", "0", {42.0f, 42.0f}, {34.0f, 34.0f}, 22, kWhite);

    auto& flash = knob.AddComponent<eng::Animation>();
    flash.AddClip({"flash", 0.6f,
                   [](eng::GameObject& o, float t) {
                       if (auto* img = o.GetComponent<eng::Image>())
                           img->color = glm::mix(kOrange, kGold, 0.5f + 0.5f * std::sin(kTau * t / 0.6f));
                   },
                   eng::WrapMode::Loop});
    flash.setDefaultClip("flash");
    flash.setEnabled(false);
    pc.flashing_Button = knob;
}

Hud hud(eng::Engine& e, eng::GameObject& canvas, Riders& riders, CameraRig& camera, game::SimpleGUI& race) {
    game::playerControl& pc = *riders.control;
    auto& idle = kit::group(e, canvas, "idlePanel");

    auto& pause = pressable(e, idle, "PauseButton", "", {-588.0f, 314.0f}, {76.0f, 68.0f}, {0.2f, 0.26f, 0.4f, 1.0f});
    pause.bind(race, &game::SimpleGUI::pause_Func);
    auto& pauseIcon = picture(e, pause.gameObject(), "PauseIcon", {}, {46.0f, 46.0f}, art::icon(e, "PauseIcon", art::Icon::Pause));
    riders.ranking->playerPosText = labelled(e, idle, "Position", "POSITION", {-472.0f, 314.0f}, {132.0f, 68.0f});
    pc.lifes = iconBox(e, idle, "Lives", art::Icon::Heart, {-472.0f, 240.0f}, {132.0f, 60.0f});
    // On a phone the top left corner holds a fingertip's pause button and, beside it, the boxes a
    // little larger, in a column.
    onPhone(e, pause, {100.0f, 100.0f}, glm::vec2(-580.0f, 300.0f), {0.2f, 0.26f, 0.4f, 1.0f});
    kit::onPhone(e, pauseIcon.gameObject(), {.scale = 1.3f});
    if (auto* box = idle.transform().Find("Position")) {
        onPhone(e, *box->gameObject().GetComponent<eng::Image>(), {150.0f, 100.0f}, glm::vec2(-452.0f, 300.0f));
        onPhone(e, box->gameObject(), "PositionLabel", {.at = glm::vec2(0.0f, 26.0f), .size = glm::vec2(150.0f, 32.0f), .fontSize = 28});
        onPhone(e, *riders.ranking->playerPosText, glm::vec2(0.0f, -16.0f), glm::vec2(150.0f, 56.0f), 40);
    }
    onPhone(e, idle, "Lives", {.at = glm::vec2(-452.0f, 215.0f)});
    healthAndFlash(e, canvas, idle);

    progressBar(e, idle, riders);
    pc.coinsCount = iconBox(e, idle, "Coins", art::Icon::Coin, {548.0f, 314.0f}, {156.0f, 68.0f});

    boostButton(e, idle, pc);
    auto& cam = pressable(e, idle, "CameraButton", "", {560.0f, 204.0f}, {104.0f, 58.0f}, {0.2f, 0.26f, 0.4f, 1.0f});
    cam.bind(*camera.motor, &game::MotorCamera::CamView);
    auto& camIcon = picture(e, cam.gameObject(), "CameraIcon", {-24.0f, 0.0f}, {36.0f, 36.0f}, art::icon(e, "CameraIcon", art::Icon::Camera));
    auto& camLabel = kit::text(e, cam.gameObject(), "CameraLabel", "VIEW", {18.0f, 0.0f}, {56.0f, 30.0f}, 17);
    onPhone(e, cam, {130.0f, 100.0f}, glm::vec2(555.0f, 200.0f), {0.2f, 0.26f, 0.4f, 1.0f});
    kit::onPhone(e, camIcon.gameObject(), {.at = glm::vec2(-36.0f, 0.0f), .scale = 1.2f});
    onPhone(e, camLabel, glm::vec2(22.0f, 0.0f), glm::vec2(80.0f, 40.0f), 28);

    speedometer(e, idle, pc);
    return {&idle};
}

void startLights(eng::Engine& e, eng::GameObject& canvas, CameraRig& camera, game::SimpleGUI& race) {
    auto& panel = kit::group(e, canvas, "TrafficPanel", {0.0f, 170.0f});
    // The lights go away soon after the start.
    panel.AddComponent<game::HideAfterDelay>().delay = 2.5f;
    const glm::vec2 size{330.0f, 112.0f};
    auto& housing = picture(e, panel, "trafficlight", {}, size, art::lampHousing(e, "trafficlight", size, 3, 96.0f, 76.0f)).gameObject();
    // Child 0 is the caption; children 1 to 3 are the lamps the race lights in turn.
    kit::text(e, housing, "LightsLabel", "GET READY", {0.0f, 84.0f}, {330.0f, 44.0f}, 30, kLabel);
    const glm::vec4 lit[3] = {{0.95f, 0.2f, 0.16f, 1.0f}, {1.0f, 0.68f, 0.1f, 1.0f}, {0.2f, 0.9f, 0.35f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Lamp" + std::to_string(i + 1);
        hidden(picture(e, housing, name, {(i - 1) * 96.0f, 0.0f}, {76.0f, 76.0f}, art::lamp(e, name, lit[i])).gameObject());
    }
    camera.motor->trafficPanel = hidden(panel);
    race.trafficlight = housing;
}

void reviveOffer(eng::Engine& e, eng::GameObject& canvas, game::SimpleGUI& race) {
    auto& bar = kit::group(e, canvas, "lifeBar", {0.0f, 30.0f});
    onPhone(e, plate(e, bar, "LifeBarBox", {}, {560.0f, 250.0f}, kDialogPlate, kDialogEdge, 22.0f), {660.0f, 360.0f}, {},
            kDialogPlate, kDialogEdge, 22.0f);
    onPhone(e, kit::text(e, bar, "ReviveTitle", "REVIVE?", {0.0f, 78.0f}, {500.0f, 56.0f}, 44, kLabel), glm::vec2(0.0f, 125.0f), {}, 44);
    onPhone(e, kit::text(e, bar, "ReviveHint", "Get back on the bicycle before the bar fills up", {0.0f, 40.0f}, {520.0f, 26.0f}, 18),
            glm::vec2(0.0f, 68.0f), glm::vec2(620.0f, 60.0f), 28);
    auto& fillBack = plate(e, bar, "FillBack", {0.0f, 4.0f}, {452.0f, 30.0f}, {0.03f, 0.04f, 0.07f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.3f}, 8.0f);
    kit::onPhone(e, fillBack.gameObject(), {.at = glm::vec2(0.0f, 6.0f)});
    auto& fill = kit::image(e, bar, "FillBar", {0.0f, 4.0f}, {440.0f, 20.0f}, kGreen);
    kit::onPhone(e, fill.gameObject(), {.at = glm::vec2(0.0f, 6.0f)});
    fill.filled = true;
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    auto& revive = pressable(e, bar, "ReviveButton", "REVIVE", {-125.0f, -70.0f}, {220.0f, 72.0f}, kGreen);
    revive.bind(race, &game::SimpleGUI::watch_video);
    onPhone(e, revive, {240.0f, 100.0f}, glm::vec2(-140.0f, -100.0f), kGreen);
    auto& noThanks = pressable(e, bar, "CloseButton", "NO THANKS", {125.0f, -70.0f}, {220.0f, 72.0f}, kRed, 26);
    noThanks.bind(race, &game::SimpleGUI::close_Func);
    onPhone(e, noThanks, {240.0f, 100.0f}, glm::vec2(140.0f, -100.0f), kRed);
    race.lifeBar = hidden(bar);
    race.fillBarImg = fill;

    auto& video = kit::group(e, canvas, "VideoPanel");
    kit::reach(kit::image(e, video, "VideoShade", {}, kScreen, kShade).gameObject(), kit::kAllEdges);
    onPhone(e, plate(e, video, "VideoBox", {}, {620.0f, 280.0f}, kDialogPlate, kDialogEdge, 22.0f), {700.0f, 380.0f}, {},
            kDialogPlate, kDialogEdge, 22.0f);
    onPhone(e, kit::text(e, video, "VideoTitle", "WATCH A VIDEO TO RIDE ON?", {0.0f, 74.0f}, {580.0f, 56.0f}, 32, kLabel),
            glm::vec2(0.0f, 128.0f), glm::vec2(660.0f, 56.0f), 34);
    onPhone(e, kit::text(e, video, "VideoHint", "No lives left: a short video brings you back", {0.0f, 30.0f}, {560.0f, 28.0f}, 18),
            glm::vec2(0.0f, 62.0f), glm::vec2(660.0f, 60.0f), 28);
    auto& yes = pressable(e, video, "YesButton", "YES", {-125.0f, -62.0f}, {210.0f, 72.0f}, kGreen);
    yes.bind(race, &game::SimpleGUI::yes_Func);
    onPhone(e, yes, {220.0f, 100.0f}, glm::vec2(-140.0f, -70.0f), kGreen);
    auto& no = pressable(e, video, "NoButton", "NO", {125.0f, -62.0f}, {210.0f, 72.0f}, kRed);
    no.bind(race, &game::SimpleGUI::No_Func);
    onPhone(e, no, {220.0f, 100.0f}, glm::vec2(140.0f, -70.0f), kRed);
    // Shown when no video is ready; goes away by itself.
    auto& noticeText = kit::text(e, video, "NoVideoNotice", "No video is ready yet. Try again in a moment.", {0.0f, -118.0f},
                                 {560.0f, 26.0f}, 18, kOrange);
    onPhone(e, noticeText, glm::vec2(0.0f, -153.0f), glm::vec2(660.0f, 56.0f), 28);
    auto& notice = noticeText.gameObject();
    notice.AddComponent<game::HideAfterDelay>().delay = 2.5f;
    race.noVideoNotice = hidden(notice);
    race.VideoPanel = hidden(video);
}

void pauseScreen(eng::Engine& e, eng::GameObject& canvas, game::SimpleGUI& race) {
    auto& pause = kit::group(e, canvas, "pausePanel");
    // The shade is a button too, so that a tap beside the dialog reaches nothing behind it.
    kit::reach(kit::button(e, pause, "PauseShade", "", {}, kScreen, kShade).gameObject(), kit::kAllEdges);
    onPhone(e, plate(e, pause, "PauseBox", {}, {500.0f, 460.0f}, kDialogPlate, kDialogEdge, 26.0f), {600.0f, 640.0f}, {},
            kDialogPlate, kDialogEdge, 26.0f);
    onPhone(e, kit::text(e, pause, "PauseTitle", "PAUSED", {0.0f, 168.0f}, {460.0f, 70.0f}, 52, kLabel), glm::vec2(0.0f, 268.0f), {}, 52);
    onPhone(e, kit::text(e, pause, "PauseHint", "Take a breath. The race waits for you.", {0.0f, 118.0f}, {460.0f, 28.0f}, 18),
            glm::vec2(0.0f, 205.0f), glm::vec2(560.0f, 60.0f), 28);
    auto& resume = pressable(e, pause, "ResumeButton", "RESUME", {0.0f, 40.0f}, {320.0f, 78.0f}, kGreen, 32);
    resume.bind(race, &game::SimpleGUI::resume_Func);
    onPhone(e, resume, {340.0f, 100.0f}, glm::vec2(0.0f, 115.0f), kGreen);
    // Restarting from the pause abandons the race: its coins are not banked.
    auto& reload = pressable(e, pause, "ReloadButton", "RESTART", {0.0f, -56.0f}, {320.0f, 78.0f}, kOrange, 32);
    reload.bind(race, &game::SimpleGUI::AutoReload);
    onPhone(e, reload, {340.0f, 100.0f}, glm::vec2(0.0f, -5.0f), kOrange);
    auto& home = pressable(e, pause, "PauseHomeButton", "HOME", {0.0f, -152.0f}, {320.0f, 78.0f}, kBlue, 32);
    home.bind(race, &game::SimpleGUI::home);
    onPhone(e, home, {340.0f, 100.0f}, glm::vec2(0.0f, -125.0f), kBlue);
    // Built hidden: the first real pause of a race is the panel's first opening.
    race.pausePanel = hidden(pause);
    // The keys, on a desktop: above the box, clear of the large banner that the pause brings. On a
    // phone, how to ride: left of the box, clear of that banner too.
    if (e.app().isDevelopmentRun())
        kit::text(e, pause, "PauseKeys", game::KeysHelp::kKeys, {0.0f, 282.0f}, {1000.0f, 64.0f}, 22);
    else
        rideHelp(e, pause, "PauseRideHelp", {-450.0f, 0.0f}, false);
}

// The keys for the first seconds of a new player's first race.
void keysHelp(eng::Engine& e, eng::GameObject& canvas) {
    auto& help = e.CreateObject("KeysHelp");
    auto& shown = help.AddComponent<game::KeysHelp>();
    // Under the sky, between the HUD's boxes, so that the road ahead stays in sight.
    auto& box = plate(e, canvas, "KeysHelpPanel", {0.0f, 170.0f}, {780.0f, 80.0f}, kDialogPlate, kDialogEdge, 18.0f).gameObject();
    kit::text(e, box, "KeysHelpText", game::KeysHelp::kKeys, {}, {760.0f, 70.0f}, 22);
    shown.panel = box;
}

// How to ride with a phone, for a new phone player's first race: under the start lights during the
// countdown, over the horizon between the HUD's boxes once the riders go.
void tiltHelp(eng::Engine& e, eng::GameObject& canvas) {
    auto& shown = e.CreateObject("TiltHelp").AddComponent<game::TiltHelp>();
    shown.countdownAt = {0.0f, -10.0f};
    shown.ridingAt = {0.0f, 150.0f};
    shown.panel = rideHelp(e, canvas, "TiltHelpPanel", shown.countdownAt, true);
}

void endScreens(eng::Engine& e, eng::GameObject& canvas, Riders& riders, game::SimpleGUI& race) {
    auto banner = [&](const std::string& name, const std::string& words, const glm::vec4& c) -> eng::GameObject& {
        auto& b = kit::image(e, canvas, name, {0.0f, 150.0f}, {720.0f, 120.0f}, kWhite,
                             art::panel(e, name, {720.0f, 120.0f}, c, {1.0f, 1.0f, 1.0f, 0.9f}, 26.0f))
                      .gameObject();
        kit::text(e, b, name + "Text", words, {}, {700.0f, 110.0f}, 64);
        return hidden(b);
    };
    race.CompleteBar = banner("CompleteBar", "FINISHED!", kGreen);
    race.FailBar = banner("FailBar", "RACE LOST", kRed);

    const int level = game::prefs(e).GetInt("EnvNumber");
    const std::string levelName = "LEVEL " + std::to_string(level >= 1 && level <= 10 ? level : 1);

    // The race camera is off behind the end screens: they bring a background of their own.
    auto& over = kit::image(e, canvas, "gmOvrpanel", {}, kScreen, kWhite,
                            art::backdrop(e, "GameOverBackdrop", {0.16f, 0.05f, 0.07f, 1.0f}, {0.03f, 0.03f, 0.06f, 1.0f}, false))
                     .gameObject();
    kit::text(e, over, "GameOverTitle", "GAME OVER", {0.0f, 262.0f}, {800.0f, 90.0f}, 72, {0.95f, 0.3f, 0.26f, 1.0f});
    race.gameOverHint = kit::text(e, over, "GameOverHint", levelName + "  -  ride it again and beat the field",
                                  {0.0f, 206.0f}, {800.0f, 32.0f}, 22);
    // Clear of the large banner in the bottom right corner; the race writes what happened.
    race.gameOverTip = kit::text(e, over, "GameOverTip", "", {-20.0f, -128.0f}, {680.0f, 30.0f}, 18,
                                 {0.8f, 0.82f, 0.88f, 1.0f});
    onPhone(e, *race.gameOverTip, glm::vec2(-20.0f, -140.0f), glm::vec2(680.0f, 60.0f), 28);
    race.gmOvrpanel = hidden(kit::reach(over, kit::kAllEdges));

    auto& clear = kit::image(e, canvas, "LvlClearPanel", {}, kScreen, kWhite,
                             art::backdrop(e, "LevelClearBackdrop", {0.10f, 0.22f, 0.45f, 1.0f}, {0.03f, 0.06f, 0.16f, 1.0f}, true))
                      .gameObject();
    // Three stars over the title, the middle one raised.
    const auto star = art::icon(e, "ClearStar", art::Icon::Star, 96);
    for (int i = -1; i <= 1; ++i)
        picture(e, clear, "ClearStar", {i * 92.0f, 296.0f + (i == 0 ? 14.0f : 0.0f)}, glm::vec2(i == 0 ? 84.0f : 66.0f), star);
    kit::text(e, clear, "LevelClearTitle", "LEVEL CLEAR", {0.0f, 226.0f}, {800.0f, 84.0f}, 68, kLabel);
    race.levelClearHint =
        kit::text(e, clear, "LevelClearHint", levelName + " done: the next level is open", {0.0f, 176.0f}, {800.0f, 32.0f}, 22);
    auto& next = pressable(e, clear, "NextButton", "NEXT LEVEL", {0.0f, -138.0f}, {340.0f, 82.0f}, kGreen, 34);
    next.bind(race, &game::SimpleGUI::loadNextLevel);
    onPhone(e, next, {340.0f, 100.0f}, glm::vec2(0.0f, -142.0f), kGreen);
    race.LvlClearPanel = hidden(kit::reach(clear, kit::kAllEdges));

    auto& stats = plate(e, canvas, "statsPanel", {0.0f, 50.0f}, {660.0f, 210.0f}, kDialogPlate, kDialogEdge, 22.0f).gameObject();
    game::playerControl& pc = *riders.control;
    auto column = [&](const char* name, const char* label, float x) -> eng::Text& {
        auto& p = kit::group(e, stats, name, {x, 0.0f});
        kit::text(e, p, std::string(name) + "Label", label, {0.0f, 52.0f}, {200.0f, 36.0f}, 22, kLabel);
        return kit::text(e, p, std::string(name) + "Value", "0", {0.0f, -14.0f}, {200.0f, 80.0f}, 58);
    };
    pc.speedText = column("speedPanel", "SPEED", -210.0f);
    pc.distText = column("distPanel", "DISTANCE", 0.0f);
    pc.posText = column("posPanel", "POSITION", 210.0f);
    for (float x : {-105.0f, 105.0f})
        kit::image(e, stats, "StatsDivider", {x, 0.0f}, {2.0f, 150.0f}, {1.0f, 1.0f, 1.0f, 0.18f});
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

    auto& buttons = kit::group(e, canvas, "buttonPanel", {0.0f, -256.0f});
    // A little narrower than the stats above them: clear of the large banner in the corner.
    auto& restart = pressable(e, buttons, "RestartButton", "RESTART", {-165.0f, 0.0f}, {290.0f, 80.0f}, kOrange, 32);
    restart.bind(race, &game::SimpleGUI::restart_Func);
    onPhone(e, restart, {290.0f, 100.0f}, {}, kOrange);
    auto& homeButton = pressable(e, buttons, "HomeButton", "HOME", {165.0f, 0.0f}, {290.0f, 80.0f}, kBlue, 32);
    homeButton.bind(race, &game::SimpleGUI::home);
    onPhone(e, homeButton, {290.0f, 100.0f}, {}, kBlue);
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
    if (engine.app().isDevelopmentRun())
        keysHelp(engine, canvas);
    else
        tiltHelp(engine, canvas);
    race.Fpstext = kit::frameRateText(engine, canvas);
    // Under the pause button, clear of the rest of the HUD.
    race.Fpstext->transform().setLocalPosition({-588.0f, 190.0f, 0.0f});

    // Adverts: the large banner over both end screens in place of the standard one (which comes
    // back when the race scene is left), an interstitial 3 s after a clear, and the large banner
    // with an interstitial try at every pause but the first of each race.
    race.gmOvrpanel->AddComponent<game::LevelFailAd>().destroybanner = true;
    race.LvlClearPanel->AddComponent<game::LargerBannerCall>();
    race.LvlClearPanel->AddComponent<game::LevelCompleteAd>();
    race.pausePanel->AddComponent<game::LevelInter>();

    // The entry points of the race's buttons: leaving a race from the pause tries an interstitial
    // (home: AdMob's or nothing; restart: AdMob's, else the video network's), and each next-level
    // press counts on the "Level" counter.
    auto& callbacks = engine.CreateObject("AdCallBacks").AddComponent<game::AdCallBacks>();
    auto bindTo = [&](eng::GameObject& panel, const char* button, void (game::AdCallBacks::*entry)()) {
        if (eng::Transform* t = panel.transform().Find(button))
            if (auto* b = t->gameObject().GetComponent<eng::Button>()) b->bind(callbacks, entry);
    };
    bindTo(*race.pausePanel, "PauseHomeButton", &game::AdCallBacks::AdMob_StartApp_Interstitial);
    bindTo(*race.pausePanel, "ReloadButton", &game::AdCallBacks::StartApp_AdMob_Interstitial);
    bindTo(*race.LvlClearPanel, "NextButton", &game::AdCallBacks::LoadLevel);
}

}  // namespace scenes::gameplay
