/*
 * Moves two road segments and a marker forward along z as the carrier advances. Start takes the
 * running scene's row of the layout table and places segment 0 and the marker from it. After that
 * Update, or a trigger exit, calls leapfrog, which places the next segment and then the marker.
 * triggered holds back Update and instantiate holds back the trigger exit, until setting, invoked
 * after the cooldown, releases both.
 */
#include "game/racecontrol/bikeselectionTrack.h"

#include <string>

#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kMarkerY = -0.991f;
constexpr float kMarkerBeforeEnd = 20.0f;
constexpr float kPassedBy = -1.5f;
constexpr float kCooldown = 4.0f;

struct SceneLayout {
    const char* scene;
    int id;
    float endPoint;
    float length;
    glm::vec2 segment;
    float markerX;
};
constexpr SceneLayout kLayouts[] = {
    {"Gameplay", 1, 150.0f, 150.0f, {-13.8f, 23.56f}, -12.38903f},
    {"desertLevel", 2, 230.4f, 115.2f, {-13.28538f, -6.792822f}, -12.34f},
};
}  // namespace

void bikeselectionTrack::Start() {
    if (!Track[0] || !Track[1] || !TimeFinishLine)
        engine().log().warn("bikeselectionTrack: a road segment or the marker is not set in the scene");
    instantiate = true;
    triggered = false;
    const std::string& scene = engine().scenes().activeName();
    for (const SceneLayout& l : kLayouts) {
        if (scene != l.scene) continue;
        level_ID = l.id;
        endPoint = l.endPoint;
        other = l.length;
        position = glm::vec3(l.segment.x, l.segment.y, 0.0f);
        placeMarker();
    }
    place(Track[0], glm::vec3(position.x, position.y, endPoint));
}

void bikeselectionTrack::Update() {
    if (!TimeFinishLine) return;
    const float behind = TimeFinishLine->transform().position().z - transform().position().z;
    if (behind <= kPassedBy && !triggered) {
        triggered = true;
        leapfrog();
    }
}

void bikeselectionTrack::OnTriggerExit(eng::Collider& collider) {
    if (collider.gameObject().name().find("resetTrack") == std::string::npos) return;
    triggered = true;
    if (instantiate) leapfrog();
}

void bikeselectionTrack::setting() {
    instantiate = true;
    triggered = false;
}

void bikeselectionTrack::leapfrog() {
    // endPoint must grow first, since the segment and the marker are both placed from it. In
    // "Gameplay" the first leapfrog takes it from 150 to 300, so element 1 goes to 300 and the
    // marker to 280.
    endPoint += other;
    place(Track[trackBool ? 1 : 0], glm::vec3(position.x, position.y, endPoint));
    trackBool = !trackBool;
    if (level_ID == 1 || level_ID == 2) placeMarker();
    instantiate = false;
    Invoke(&bikeselectionTrack::setting, kCooldown);
}

void bikeselectionTrack::placeMarker() {
    for (const SceneLayout& l : kLayouts)
        if (l.id == level_ID) place(TimeFinishLine, glm::vec3(l.markerX, kMarkerY, endPoint - kMarkerBeforeEnd));
}

void bikeselectionTrack::place(const eng::Ref<eng::GameObject>& object, const glm::vec3& at) {
    if (object) object->transform().setPosition(at);
}

}  // namespace game
