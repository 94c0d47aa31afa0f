/*
 * Opens the race by timed calls and then places the camera after the rider each frame. Start
 * clears the shared flags and sets off PanelTrue, whose two calls set isactivecontrols and later
 * isGameStart, which other classes read. LateUpdate loads the view numbered camCounter into the
 * fields, damps the angles towards the target's, and sets the position back from a point near the
 * target along the new rotation.
 */
#include "game/racecontrol/MotorCamera.h"

#include <algorithm>
#include <cmath>

#include "game/race/playerControl.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
constexpr float kPanelDelay = 2.0f;
constexpr float kGreenDelay = 1.5f;
constexpr float kReleaseDelay = 2.0f;
constexpr int kTopView = 3;
}  // namespace

void MotorCamera::Start() {
    isactivecontrols = false;
    if (trafficPanel) trafficPanel->SetActive(false);
    if (idlePanel) idlePanel->SetActive(false);
    isGameStart = false;
    Invoke(&MotorCamera::PanelTrue, kPanelDelay);
    camCounter = 1;
}

void MotorCamera::PanelTrue() {
    if (trafficPanel) trafficPanel->SetActive(true);
    // Both delays count from the panel: the controls open 2.0 + 1.5 = 3.5 s after Start, and the
    // race starts at 2.0 + 2.0 = 4.0 s.
    Invoke(&MotorCamera::green, kGreenDelay);
    Invoke(&MotorCamera::boolTrue, kReleaseDelay);
}

void MotorCamera::green() {
    if (idlePanel) idlePanel->SetActive(true);
    isactivecontrols = true;
}

void MotorCamera::boolTrue() { isGameStart = true; }

void MotorCamera::applyView(int view) {
    switch (view) {
        case 1:  // behind the rider
            smooth = 1.0f; distance = 5.0f; height = 1.0f; backAngle = 0.0f; z = 2.0f;
            break;
        case 2:  // on its left, looking at its side
            smooth = 1.0f; distance = 3.0f; height = 0.5f; backAngle = 90.0f; z = 1.0f;
            break;
        case 3:  // above, looking down
            smooth = 0.5f; distance = 2.0f; height = 2.5f; backAngle = 0.0f; Angle = 90.0f; z = 1.0f;
            break;
        case 4:  // in front, looking back at the rider
            smooth = 1.0f; distance = 3.0f; height = 1.0f; backAngle = 180.0f; z = 1.0f;
            break;
        default:  // keep what the last view set
            return;
    }
    x = 0.0f;
    y = height;
}

void MotorCamera::LateUpdate() {
    // V on a desktop is the VIEW button, while the race's controls show.
    if (isactivecontrols && playerControl::raceRunning() && engine().app().isDevelopmentRun() && !eng::ui(engine()).modalShown() &&
        eng::input(engine()).GetKeyDown(eng::KeyCode::V))
        CamView();
    applyView(camCounter);
    if (!target) {
        if (!warnedTarget_) engine().log().warn("MotorCamera: no target set in the scene");
        warnedTarget_ = true;
        return;
    }
    const float dt = engine().time().deltaTime();
    const glm::vec3 current = transform().eulerAngles();
    const glm::vec3 goal = target->transform().eulerAngles();
    const bool topView = camCounter == kTopView;
    // Only the top view has a pitch, so only it damps x and reads Angle; the other views write 0.
    if (topView) xAngle = dampAngle(current.x, goal.x + Angle, xVelocity, smooth, dt);
    yAngle = dampAngle(current.y, goal.y + backAngle, yVelocity, smooth, dt);
    transform().setEulerAngles(glm::vec3(topView ? xAngle : 0.0f, yAngle, 0.0f));

    // The rotation must be set before this line, which takes the camera's backward axis from it.
    // The offset below is added in world axes, so it does not turn with the rider.
    const glm::vec3 direction = transform().rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 origin = target->transform().position() + glm::vec3(x, y, z);
    const float d = AdjustLineOfSight(origin, direction);
    transform().setPosition(origin + direction * d);
}

float MotorCamera::AdjustLineOfSight(const glm::vec3& origin, const glm::vec3& direction) {
    if (lineOfSightMask == 0) return distance;
    eng::RaycastHit hit{};
    if (eng::physics(engine()).Raycast(origin, direction, hit, distance, lineOfSightMask)) return hit.distance;
    return distance;
}

void MotorCamera::CamView() {
    prev = camCounter;
    camCounter = engine().random().Range(1, 4);
    // One redraw only: the same view again stays possible.
    if (camCounter == prev) camCounter = engine().random().Range(1, 4);
}

// Going from 350 to 10 gives a delta of -340, wrapped to 20, so the step heads for 370 instead of
// turning back. The velocity is carried between calls, so each axis needs its own.
float MotorCamera::dampAngle(float current, float goal, float& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    float delta = std::fmod(goal - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    const float target = current + delta;

    const float T = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float u = omega * dt;
    // Approximates exp(-u) and stays between 0 and 1 for any positive u, so a long frame cannot
    // make the step blow up.
    const float e = 1.0f / (1.0f + u + 0.48f * u * u + 0.235f * u * u * u);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // An overshoot ends exactly on the target, at rest.
    if ((target > current) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace game
