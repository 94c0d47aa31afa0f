#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/replay/Watching.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
// The player's marker runs over 540 px of the bar from its left end at -280.
constexpr float kBarStart = -280.0f;
constexpr float kPlayerMarkerLimit = 290.0f;
constexpr float kNeedleAtRest = 200.0f;

void setText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Moves a marker along the bar until it has passed its limit.
void moveMarker(const eng::Ref<eng::Image>& marker, float progress, float limit) {
    if (!marker) return;
    eng::Transform& t = marker->transform();
    glm::vec3 p = t.localPosition();
    if (p.x <= limit) {
        p.x = progress + kBarStart;
        t.setLocalPosition(p);
    }
}
}  // namespace

std::string playerControl::numberText(int value) { return std::to_string(value); }

std::string playerControl::numberText(float value) {
    if (value == 0.0f) return "0";  // no "-0" on the HUD
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::array<playerControl::RivalSlot, 8> playerControl::rivals() {
    return {{
        {&enemy_1, &enemyImg1, &enemyPos_1, &enemyUpdatedPosition, 510.0f, 290.0f},
        {&enemy_2, &enemyImg2, &enemyPos_2, &enemyUpdatedPos2, 510.0f, 290.0f},
        {&enemy_3, &enemyImg3, &enemyPos_3, &enemyUpdatedPos3, 515.0f, 290.0f},
        {&enemy_4, &enemyImg4, &enemyPos_4, &enemyUpdatedPos4, 515.0f, 290.0f},
        {&enemy_5, &enemyImg5, &enemyPos_5, &enemyUpdatedPos5, 505.0f, 290.0f},
        {&enemy_6, &enemyImg6, &enemyPos_6, &enemyUpdatedPos6, 505.0f, 290.0f},
        {&enemy_7, &enemyImg7, &enemyPos_7, &enemyUpdatedPos7, 510.0f, 300.0f},
        {&enemy_8, &enemyImg8, &enemyPos_8, &enemyUpdatedPos8, 510.0f, 300.0f},
    }};
}

void playerControl::updateMarkersAndLives() {
    // Rivals left out of this level lose their marker.
    for (const RivalSlot& r : rivals()) {
        if (!*r.marker) continue;
        const bool racing = *r.rider && (*r.rider)->activeInHierarchy();
        eng::GameObject& marker = (*r.marker)->gameObject();
        if (marker.activeSelf() != racing) marker.SetActive(racing);
    }
    setText(lifes, numberText(boostercollision::LifeCount));
}

void playerControl::updateDistanceAndNeedle() {
    if (player) distance = std::nearbyint(player->transform().position().z);
    // The live text shows where the last progress update found the rider, decimals and all.
    setText(distanceText, numberText(playerPosition));

    float f = maxSpeed > 0.0f ? speed / maxSpeed : 1.0f;
    f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    needleAngle = kNeedleAtRest + (0.0f - kNeedleAtRest) * f;
    if (needle) needle->transform().setLocalEulerAngles(glm::vec3(0.0f, 0.0f, needleAngle));
}

void playerControl::updateProgressBar() {
    if (!finishLine || !player) return;
    totalDistance = finishLine->transform().position().z;
    playerPosition = player->transform().position().z;
    // A finish line at the start would put every marker at infinity.
    if (totalDistance == 0.0f) return;

    carUpdatedPosition = playerPosition * imageTotalDistance / totalDistance;
    moveMarker(carImage, carUpdatedPosition, kPlayerMarkerLimit);

    for (const RivalSlot& r : rivals()) {
        if (!*r.rider) continue;
        *r.lastZ = (*r.rider)->transform().position().z;
        *r.progress = *r.lastZ * r.scale / totalDistance;
        moveMarker(*r.marker, *r.progress, r.limit);
    }
}

void playerControl::updateBoostButton() {
    setText(boostText, numberText(boostercollision::boostCount));
    if (boostercollision::boostCount >= 1 && !isPicked) setButtonAnimation(true);
    if (flashing_Button)
        if (auto* img = flashing_Button->GetComponent<eng::Image>()) img->setEnabled(true);
}

void playerControl::OnGUI() {
    if (!SimpleGUI::isLevelclear && !SimpleGUI::IsPause && !SimpleGUI::isGameOver && MotorCamera::isactivecontrols) {
        // Drawn only: the physics tick reads the touches itself.
        // Not over a full-screen advert (the revive video): the pads wait for the race beneath it.
        if (!eng::ui(engine()).modalShown()) {
            auto& g = eng::gui(engine());
            if (padShown(leftPushRect)) g.Button(leftPushRect, "", pushStyle);
            if (padShown(BreakRect)) g.Button(BreakRect, "", breakStyle);
        }
        setText(coinsCount, numberText(coinCounter::newcounter));
        return;
    }
    writeStats();
}

bool playerControl::padShown(const eng::Rect& guiRect) {
    // A watched race is ridden by its recording: no pad there is the player's to press.
    if (const auto* watching = engine().service<Watching>(); watching && watching->playing()) return false;
    if (!engine().app().isDevelopmentRun()) return true;  // a phone, or the desktop standing for one
    const auto& in = eng::input(engine());
    // The desktop's mouse is a mouse there: a touch comes only from a touch screen.
    if (!in.touches().empty()) touchSeen_ = true;
    if (touchSeen_) return true;
    const glm::vec2 m = in.mousePosition();
    return guiRect.Contains({m.x, static_cast<float>(in.screenHeight()) - m.y});
}

void playerControl::writeStats() {
    setText(distText, numberText(distance));
    // The race resumes from the speed the stats panel shows.
    speed = std::nearbyint(speed);
    setText(speedText, numberText(speed));
    setText(posText, numberText(playerPos::player_Pos));
}

}  // namespace game
