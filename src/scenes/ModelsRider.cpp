// The rider on a bicycle and its clips. A pose says where the hands and feet go (on the bars and
// pedals, or somewhere of their own) and how the body leans; two-bone reaching puts the limbs
// there, so the feet stay on the pedals however the cranks turn.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <memory>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/anim/Animation.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scenes/Models.h"
#include "scenes/ModelsShapes.h"

namespace scenes::models {

namespace {

using namespace shapes;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The bicycle, in the model's frame.
constexpr float kWheelRadius = 0.34f;
// Distances (metres, see eng::Mesh::lod) past which a rider's round parts are drawn lighter, and
// past which its wheels are just their tyres: a head is then a few pixels across, a spoke less than one.
constexpr float kNearRider = 15.0f;
constexpr float kFarRider = 40.0f;
// The axles sit one wheel radius up, so the tyres stand on y = 0, the level the whole model rolls
// about in apply.
constexpr glm::vec3 kFrontAxle{0.0f, kWheelRadius, 0.55f};
constexpr glm::vec3 kRearAxle{0.0f, kWheelRadius, -0.55f};
constexpr glm::vec3 kBottomBracket{0.0f, 0.30f, -0.06f};
constexpr glm::vec3 kSeatCluster{0.0f, 0.80f, -0.20f};
constexpr glm::vec3 kHeadTop{0.0f, 0.82f, 0.40f};
constexpr glm::vec3 kHeadBottom{0.0f, 0.64f, 0.445f};
constexpr glm::vec3 kGrip{0.22f, 0.10f, 0.07f};  // from the head tube's top, right hand (x mirrored for the left)
// Used by both the crank mesh and crankArm; a length changed for only one of them would part the
// shoes from the pedals.
constexpr float kCrank = 0.17f;
constexpr float kPedalX = 0.125f;

// The rider, in the pelvis's frame unless said otherwise.
constexpr glm::vec3 kSeat{0.0f, 0.96f, -0.24f};  // pelvis seated, in the model's frame
constexpr glm::vec3 kHip{0.10f, -0.03f, 0.0f};
constexpr glm::vec3 kTorsoPivot{0.0f, 0.04f, 0.0f};
constexpr glm::vec3 kShoulder{0.20f, 0.46f, 0.0f};  // in the torso's frame
constexpr glm::vec3 kNeck{0.0f, 0.50f, 0.0f};       // in the torso's frame
// The two bones reach 0.84 together. Seated, with the pedal at the bottom, hip to ankle is about
// 0.75, so the knee keeps some bend; a higher seat or a longer crank eats into that margin.
constexpr float kThigh = 0.42f;
constexpr float kShin = 0.42f;
constexpr float kArm = 0.60f;
// The 0.07 matches the height of the shoe below the ankle, so the sole comes down to the middle of
// the pedal.
constexpr glm::vec3 kAnkleOverPedal{0.0f, 0.07f, -0.03f};

// Positive degrees carry +y towards +z, the way the bicycle faces, so a positive pitch leans the
// torso forward and rolls the wheels ahead.
glm::quat pitch(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)); }
glm::quat yaw(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0)); }
glm::quat roll(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1)); }

// A smooth step with no speed at either end: 0.25 gives 0.156. The clamp lets callers pass times
// beyond the end of a blend and stay on its last pose.
float ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// One moment of the model. Hands and feet are in the model's frame; the "on" weights say how
// much they hold the bars and each pedal (1) or go to their own places (0).
struct Pose {
    float wheel = 0.0f, crank = 0.0f, steer = 0.0f;  // degrees; wheels and cranks forward
    float roll = 0.0f;                               // the whole model; positive tips it to its left
    glm::vec3 lift{0.0f};
    glm::vec3 hip = kSeat;
    float hipRoll = 0.0f;
    float lean = 38.0f;  // torso forward
    float twist = 0.0f, side = 0.0f;
    float nod = 0.0f, look = 0.0f;  // head, on top of keeping the face level with the road
    float onBars = 1.0f, leftOnPedal = 1.0f, rightOnPedal = 1.0f;
    glm::vec3 leftHand{0.0f}, rightHand{0.0f}, leftFoot{0.0f}, rightFoot{0.0f};
};

// The right crank, which points down at 0; the left one is opposite.
glm::vec3 crankArm(float crankDeg) {
    // The same turn as pitch(crankDeg) on a point kCrank below the axle, so the feet follow the
    // mesh. At 90 degrees it gives (0, 0, -0.17): the right pedal points straight back.
    const float a = glm::radians(crankDeg);
    return {0.0f, -kCrank * std::cos(a), -kCrank * std::sin(a)};
}

// side is -1 for left and 1 for right, and multiplying arm by it gives the opposite crank. At
// crank 0 the right ankle is at y = 0.30 - 0.17 + 0.07 = 0.20 and the left one at 0.54.
glm::vec3 pedalAnkle(float side, const glm::vec3& arm) {
    return kBottomBracket + glm::vec3(side * kPedalX, 0.0f, 0.0f) + side * arm + kAnkleOverPedal;
}

glm::vec3 gripHand(float side, const glm::quat& steer) {
    return kHeadTop + steer * glm::vec3(side * kGrip.x, kGrip.y, kGrip.z);
}

// Free places equal to the held ones, so a blend towards a pose that lets go starts from them.
// The steer and the cranks are turned once for both sides.
Pose holding(Pose p) {
    // Uses the steer and crank already in p, so call it after those are set and before a hand or
    // foot is given a place of its own, which it would overwrite.
    const glm::quat steer = yaw(p.steer);
    const glm::vec3 arm = crankArm(p.crank);
    p.leftHand = gripHand(-1, steer);
    p.rightHand = gripHand(1, steer);
    p.leftFoot = pedalAnkle(-1, arm);
    p.rightFoot = pedalAnkle(1, arm);
    return p;
}

// Blends number by number, angles included, with no wrapping: a crank going from 40 to 0 turns
// back through 20. f is not clamped here; callers pass it through ease. A field added to Pose
// needs a line here too, or the result keeps its default.
Pose mix(const Pose& a, const Pose& b, float f) {
    auto m = [f](auto x, auto y) { return x + (y - x) * f; };
    Pose p;
    p.wheel = m(a.wheel, b.wheel);
    p.crank = m(a.crank, b.crank);
    p.steer = m(a.steer, b.steer);
    p.roll = m(a.roll, b.roll);
    p.lift = m(a.lift, b.lift);
    p.hip = m(a.hip, b.hip);
    p.hipRoll = m(a.hipRoll, b.hipRoll);
    p.lean = m(a.lean, b.lean);
    p.twist = m(a.twist, b.twist);
    p.side = m(a.side, b.side);
    p.nod = m(a.nod, b.nod);
    p.look = m(a.look, b.look);
    // Places blend as well as weights, so a hand leaving a grip that stays still moves by f
    // squared: at f = 0.5 its free place is halfway there and its weight is 0.5, which puts the
    // hand a quarter of the way.
    p.onBars = m(a.onBars, b.onBars);
    p.leftOnPedal = m(a.leftOnPedal, b.leftOnPedal);
    p.rightOnPedal = m(a.rightOnPedal, b.rightOnPedal);
    p.leftHand = m(a.leftHand, b.leftHand);
    p.rightHand = m(a.rightHand, b.rightHand);
    p.leftFoot = m(a.leftFoot, b.leftFoot);
    p.rightFoot = m(a.rightFoot, b.rightFoot);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The clips' poses. t is the clip's time.

Pose riding(float t) {
    // Each term has to come round after one second, the clip's length, or the loop would jump: the
    // cranks make one turn, the wheels two, and the sways one or two full waves.
    Pose p;
    const float a = kTau * t;
    p.crank = 360.0f * t;
    p.wheel = 720.0f * t;
    p.hip.y += 0.008f * std::sin(2.0f * a);
    p.hipRoll = 1.5f * std::sin(a);
    p.side = -1.5f * std::sin(a);
    p.twist = 2.0f * std::sin(a);
    p.steer = 1.2f * std::sin(a);
    return holding(p);
}

// Out of the saddle: the bicycle rocks under the rider, away from the pushing leg.
Pose sprinting(float t) {
    Pose p;
    const float phase = t / 2.0f;
    const float a = kTau * phase;
    p.crank = 360.0f * phase;
    p.wheel = 360.0f * phase;
    // The roll swings the hip sideways with the model, and hip.x below takes back most of that. At
    // t = 0.5 the roll is -7 degrees and hip.x about -0.10, which leaves the pelvis some 0.02 off
    // the centre line instead of 0.13.
    p.roll = -7.0f * std::sin(a);
    p.hip = {0.0f, 1.05f, -0.13f};
    // Keep the body over the road while the bicycle rocks.
    p.hip.x = p.hip.y * std::tan(glm::radians(p.roll)) * 0.8f;
    p.hip.y += 0.015f * std::cos(2.0f * a);
    p.hipRoll = -0.8f * p.roll;
    p.lean = 30.0f;
    p.side = -0.3f * p.roll;
    p.steer = 3.0f * std::sin(a);
    p.nod = 4.0f * std::sin(2.0f * a);
    return holding(p);
}

// Waiting: leaning a little to the left on the left foot, the right foot on the raised pedal.
Pose standing(float t) {
    Pose p;
    const float a = kTau * t / 2.0f;
    p.crank = -100.0f;
    p.roll = 4.0f;
    p.hip = {-0.05f, 0.95f + 0.006f * std::sin(2.0f * a), -0.26f};
    p.lean = 14.0f;
    p.side = 2.0f * std::sin(a);
    p.twist = 3.0f * std::sin(a + 1.0f);
    p.look = 12.0f * std::sin(a);
    // holding goes first because it fills in both feet; run after the left foot is placed, it
    // would put that foot back at the pedal.
    p = holding(p);
    p.leftOnPedal = 0.0f;
    p.leftFoot = {-0.30f, 0.10f, -0.12f};
    return p;
}

// Lying on its right side, limbs thrown about.
Pose fallen() {
    // Places here are given in the upright model's frame. The roll of -86 degrees turns height
    // into distance along the ground and -x into height: the left hand at x = -0.35, y = 1.55 ends
    // about 0.60 up, lift included.
    Pose p = holding(riding(0.0f));
    p.roll = -86.0f;
    p.lift = {0.0f, 0.14f, 0.0f};
    p.hip = {0.0f, 1.04f, -0.30f};
    p.hipRoll = 10.0f;
    p.lean = 6.0f;
    p.side = -10.0f;
    p.nod = 20.0f;
    p.crank = 40.0f;
    p.steer = 25.0f;
    p.onBars = 0.0f;
    p.leftOnPedal = p.rightOnPedal = 0.0f;
    p.rightHand = {0.15f, 1.2f, 0.55f};
    p.leftHand = {-0.35f, 1.55f, 0.10f};
    p.leftFoot = {-0.15f, 0.40f, 0.25f};
    p.rightFoot = {0.12f, 0.45f, -0.45f};
    return p;
}

constexpr float kDeath = 1.5f;
constexpr float kImpact = 0.85f;

Pose falling(float t) {
    // The blend supplies the body and limbs; its roll, lift and wheel are replaced below, since
    // they follow the fall's own timing.
    Pose p = mix(riding(0.0f), fallen(), ease(t / 0.9f));
    // Tipping speeds up like a real fall, hits the ground and bounces once.
    const float drop = std::clamp(t / kImpact, 0.0f, 1.0f);
    // Half a sine wave between 0.85 and 1.15 seconds: at 1.0 the model has come back up to -81
    // degrees. The clamp then holds the wave at its end, where it is down again.
    const float bounce = t > kImpact ? 5.0f * std::sin(std::numbers::pi_v<float> * std::clamp((t - kImpact) / 0.3f, 0.0f, 1.0f)) : 0.0f;
    // Squaring drop makes the fall start slowly: halfway to the impact it has tipped 21.5 of the
    // 86 degrees.
    p.roll = -86.0f * drop * drop + bounce;
    p.lift = fallen().lift * drop * drop;
    // The wheel ends at 450 degrees, while gettingUp starts from 0. The spoke bars look the same
    // every 90 degrees, near or far, so the change does not show in them.
    p.wheel = 300.0f * t;
    return p;
}

constexpr float kRevive = 1.0f;

Pose gettingUp(float t) {
    const float f = ease(t / kRevive);
    Pose p = mix(fallen(), riding(0.0f), f);
    // The sine is 0 at both ends, so this hop leaves the first and last pose alone; at f = 0.5 it
    // makes the lift 0.07 + 0.05 = 0.12.
    p.lift.y += 0.05f * std::sin(std::numbers::pi_v<float> * f);
    return p;
}

constexpr float kWin = 1.2f;
constexpr float kArmsUp = 0.35f;

Pose cheering(float t) {
    Pose up = holding(riding(0.0f));
    up.hip = kSeat + glm::vec3(0.0f, 0.02f, 0.0f);
    up.lean = -4.0f;
    up.nod = -15.0f;
    up.onBars = 0.0f;
    up.leftHand = {-0.45f, 2.0f, -0.05f};
    up.rightHand = {0.45f, 2.0f, -0.05f};
    Pose p = mix(holding(riding(0.0f)), up, ease(t / kArmsUp));
    // Two pumps of the fists, ending up high.
    if (t > kArmsUp) {
        // Exactly two waves fit between kArmsUp and kWin, so the pump is 0 at both ends: it takes
        // over from the raised arms without a jump and finishes with the hands at 2.0.
        const float pump = 0.09f * std::sin(kTau * 2.0f * (t - kArmsUp) / (kWin - kArmsUp));
        p.leftHand.y += pump;
        p.rightHand.y += pump;
        p.hip.y += 0.3f * pump;
    }
    p.wheel = 180.0f * t;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Putting a pose on the parts.

struct Rig {
    eng::Transform *root, *front, *back, *bar, *cranks, *rider, *torso, *head;
    eng::Transform* arm[2];
    eng::Transform* thigh[2];
    eng::Transform* shin[2];
    eng::Transform* shoe[2];
};

// Finds the parts by the names and nesting riderOnBicycle gives them; a name changed in one place
// must change in the other, or the clips can no longer pose the rider.
std::optional<Rig> rig(eng::GameObject& root) {
    // Passing null on lets the search run down a broken chain, so checking the last part covers
    // the ones above it: a head means there is a torso and a rider, a shoe means a shin and a
    // thigh.
    auto at = [](eng::Transform* t, const char* name) { return t ? t->Find(name) : nullptr; };
    Rig r{};
    r.root = &root.transform();
    r.front = at(r.root, "FrontWheel");
    r.back = at(r.root, "BackWheel");
    r.bar = at(r.root, "Handlebar");
    r.cranks = at(r.root, "Cranks");
    r.rider = at(r.root, "Rider");
    r.torso = at(r.rider, "Torso");
    r.head = at(r.torso, "Head");
    const char* arms[2] = {"LeftArm", "RightArm"};
    const char* thighs[2] = {"LeftThigh", "RightThigh"};
    const char* shins[2] = {"LeftShin", "RightShin"};
    const char* shoes[2] = {"LeftShoe", "RightShoe"};
    bool complete = r.front && r.back && r.bar && r.cranks && r.head;
    for (int s = 0; s < 2; ++s) {
        r.arm[s] = at(r.torso, arms[s]);
        r.thigh[s] = at(r.rider, thighs[s]);
        r.shin[s] = at(r.thigh[s], shins[s]);
        r.shoe[s] = at(r.shin[s], shoes[s]);
        complete = complete && r.arm[s] && r.shoe[s];
    }
    if (!complete) return std::nullopt;
    return r;
}

// A turn whose -y points along `down` and whose +z leans towards `front`.
glm::quat hang(const glm::vec3& down, const glm::vec3& front) {
    // down must not be zero, as it is normalised. front only has to be roughly right, since its
    // part along the limb is taken off. Down (0, -1, 0) with front (0, 0, 1) gives no turn.
    const glm::vec3 y = -glm::normalize(down);
    glm::vec3 z = front - y * glm::dot(front, y);
    // A front along the limb leaves nothing to aim with, so another direction square to the limb
    // is taken; if the limb runs along x that vanishes too, and +z serves.
    if (glm::length(z) < 1e-4f) z = glm::cross(glm::vec3(1, 0, 0), y);
    if (glm::length(z) < 1e-4f) z = glm::vec3(0, 0, 1);
    z = glm::normalize(z);
    return glm::quat_cast(glm::mat3(glm::cross(y, z), y, z));
}

// Two bones from `hip` to reach `ankle`, the knee bending towards `front` (all in the pelvis frame).
void reach(eng::Transform& thigh, eng::Transform& shin, eng::Transform& shoe, const glm::vec3& hip,
           const glm::vec3& ankle, const glm::vec3& front) {
    thigh.setLocalPosition(hip);
    glm::vec3 d = ankle - hip;
    float dist = glm::length(d);
    const glm::vec3 dir = dist > 1e-5f ? d / dist : glm::vec3(0, -1, 0);
    // The upper limit keeps the leg just short of dead straight; for a target farther off it
    // stretches along the same line and stops there. The lower limit keeps the division below away
    // from zero.
    dist = std::clamp(dist, 0.05f, kThigh + kShin - 1e-4f);
    // The law of cosines, for the angle at the hip between the thigh and the line to the ankle.
    // For a distance of 0.60 it is 0.36 / 0.504 = 0.714, and k comes out near 44 degrees.
    const float cosKnee = std::clamp((kThigh * kThigh + dist * dist - kShin * kShin) / (2.0f * kThigh * dist), -1.0f, 1.0f);
    // Only the part of front square to the line from hip to ankle may push the knee out; otherwise
    // the two bones would not end on the ankle.
    glm::vec3 bend = front - dir * glm::dot(front, dir);
    bend = glm::length(bend) > 1e-4f ? glm::normalize(bend) : glm::vec3(0, 0, 1);
    const float k = std::acos(cosKnee);
    const glm::vec3 thighDir = dir * std::cos(k) + bend * std::sin(k);
    const glm::vec3 knee = hip + thighDir * kThigh;
    const glm::vec3 shinDir = hip + dir * dist - knee;
    const glm::quat qThigh = hang(thighDir, bend);
    const glm::quat qShin = hang(shinDir, bend);
    thigh.setLocalRotation(qThigh);
    shin.setLocalPosition({0.0f, -kThigh, 0.0f});
    // The shin hangs from the thigh, so the thigh's turn has to come off first; both turns were
    // worked out in the pelvis's frame.
    shin.setLocalRotation(glm::inverse(qThigh) * qShin);
    // The shoe stays level with the pelvis, as on a pedal.
    shoe.setLocalPosition({0.0f, -kShin, 0.0f});
    // Thigh and shin together add up to qShin, so its inverse brings the shoe back to no turn
    // against the pelvis.
    shoe.setLocalRotation(glm::inverse(qShin));
}

void point(eng::Transform& arm, const glm::vec3& shoulder, const glm::vec3& hand) {
    arm.setLocalPosition(shoulder);
    const glm::vec3 d = hand - shoulder;
    const float dist = glm::length(d);
    arm.setLocalRotation(hang(dist > 1e-5f ? d : glm::vec3(0, -1, 0), glm::cross(glm::vec3(1, 0, 0), -d)));
    // Stretching the arm along its own y carries the hand, a child at -kArm, to its target. Seated
    // riding needs about 0.615 / 0.60 = 1.03. For distances outside 0.42 to 0.75 the limits win
    // and the hand misses its place.
    arm.setLocalScale({1.0f, std::clamp(dist / kArm, 0.7f, 1.25f), 1.0f});
}

void apply(const Rig& r, const Pose& p) {
    // The root's own turn and place are overwritten at each pose, so a rider is put somewhere by
    // moving its parent.
    r.root->setLocalRotation(roll(p.roll));
    r.root->setLocalPosition(p.lift);
    const glm::quat wheel = pitch(p.wheel);
    r.front->setLocalRotation(wheel);
    r.back->setLocalRotation(wheel);
    r.cranks->setLocalRotation(pitch(p.crank));
    const glm::quat steer = yaw(p.steer);
    r.bar->setLocalRotation(steer);
    const glm::vec3 crank = crankArm(p.crank);

    const glm::quat qRider = roll(p.hipRoll);
    r.rider->setLocalPosition(p.hip);
    r.rider->setLocalRotation(qRider);
    const glm::quat qTorso = yaw(p.twist) * pitch(p.lean) * roll(p.side);
    r.torso->setLocalPosition(kTorsoPivot);
    r.torso->setLocalRotation(qTorso);
    r.head->setLocalPosition(kNeck);
    // Takes back 0.8 of the torso's lean: at 38 degrees the head is turned up by 30.4, which
    // leaves it 7.6 down before nod is added.
    r.head->setLocalRotation(yaw(p.look) * pitch(p.nod - 0.8f * p.lean));

    // Limb targets are in the model's frame, but the joints are children of the pelvis and torso,
    // so these undo p.hip, the pelvis's roll and then the torso's turn. The root's roll and lift
    // carry joints and targets alike and need no undoing.
    const glm::quat toPelvis = glm::inverse(qRider);
    const glm::quat toTorso = glm::inverse(qTorso);
    auto inPelvis = [&](const glm::vec3& model) { return toPelvis * (model - p.hip); };
    auto inTorso = [&](const glm::vec3& model) { return toTorso * (inPelvis(model) - kTorsoPivot); };

    for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -1.0f : 1.0f;
        const glm::vec3 held = gripHand(x, steer), free = s == 0 ? p.leftHand : p.rightHand;
        const glm::vec3 hand = free + (held - free) * std::clamp(p.onBars, 0.0f, 1.0f);
        point(*r.arm[s], {x * kShoulder.x, kShoulder.y, kShoulder.z}, inTorso(hand));

        const float onPedal = std::clamp(s == 0 ? p.leftOnPedal : p.rightOnPedal, 0.0f, 1.0f);
        const glm::vec3 pedal = pedalAnkle(x, crank), foot = s == 0 ? p.leftFoot : p.rightFoot;
        const glm::vec3 ankle = foot + (pedal - foot) * onPedal;
        // The knee aims ahead in the model's frame, slightly outwards, so the pelvis's rocking
        // does not swing it.
        reach(*r.thigh[s], *r.shin[s], *r.shoe[s], {x * kHip.x, kHip.y, kHip.z}, inPelvis(ankle),
              toPelvis * glm::vec3(x * 0.08f, 0.0f, 1.0f));
    }
}

// The rig a clip posed last, kept between frames so that the parts are not looked up by name on
// every frame: found again when the clip poses another rider or any of the parts is gone. While
// no object has come or gone since the parts were last seen alive, they still are.
class RigCache {
public:
    // Returns null while a part is missing. The pointer leads into the cache, so use it before the
    // next call, which may replace what it points to.
    const Rig* of(eng::GameObject& root) {
        const uint64_t version = root.engine().structureVersion();
        if (!fresh(root, version)) {
            rig_ = rig(root);
            root_.reset(&root);
            parts_.clear();
            if (rig_)
                for (eng::Transform* t : parts(*rig_)) parts_.emplace_back(&t->gameObject());
        }
        seenAlive_ = version;
        return rig_ ? &*rig_ : nullptr;
    }

private:
    static std::vector<eng::Transform*> parts(const Rig& r) {
        std::vector<eng::Transform*> all{r.front, r.back, r.bar, r.cranks, r.rider, r.torso, r.head};
        for (int s = 0; s < 2; ++s) all.insert(all.end(), {r.arm[s], r.thigh[s], r.shin[s], r.shoe[s]});
        return all;
    }
    bool fresh(const eng::GameObject& root, uint64_t version) const {
        if (root_.get() != &root) return false;
        // An incomplete rig is never taken as fresh, so the search is made again on each call
        // until the parts are there.
        if (!rig_) return false;
        if (version == seenAlive_) return true;
        // Something in the scene came or went, but perhaps not a part of this rider; asking the
        // Refs is enough and saves the lookup by name.
        return std::all_of(parts_.begin(), parts_.end(), [](const eng::Ref<eng::GameObject>& p) { return bool(p); });
    }

    uint64_t seenAlive_ = 0;
    eng::Ref<eng::GameObject> root_;
    std::vector<eng::Ref<eng::GameObject>> parts_;
    std::optional<Rig> rig_;
};

struct Timed {
    const char* name;
    float length;
    eng::WrapMode mode;
    // Gives the pose at a time in seconds. For a looping clip it must show the same picture at 0
    // and at length.
    Pose (*at)(float);
};
const Timed kClips[] = {
    {clip::kRide, 1.0f, eng::WrapMode::Loop, riding},
    {clip::kIdle, 2.0f, eng::WrapMode::Loop, standing},
    {clip::kDeath, kDeath, eng::WrapMode::Once, falling},
    {clip::kRevive, kRevive, eng::WrapMode::Once, gettingUp},
    {clip::kWin, kWin, eng::WrapMode::Once, cheering},
    {clip::kMenuRide, 2.0f, eng::WrapMode::Loop, sprinting},
};

// ---------------------------------------------------------------------------------------------
// Meshes

struct RiderMeshes {
    std::shared_ptr<eng::Mesh> frame, saddle, handlebar, cranks, tyre, spokes;
    std::shared_ptr<eng::Mesh> pelvis, torso, head, helmet, glasses, arm, hand, thigh, shin, shoe;
};

// None of the makers captures anything, so a mesh depends on the constants alone and one name can
// serve every rider; looks differ by material.
RiderMeshes riderMeshes(eng::Engine& e) {
    RiderMeshes m;
    m.frame = shared(e, "BicycleFrame", [] {
        const float t = 0.045f, stay = 0.03f;
        const glm::vec3 l(-0.05f, 0, 0), r(0.05f, 0, 0), bb = kBottomBracket, sc = kSeatCluster;
        return merge("BicycleFrame",
                     {strut(sc, kHeadTop + glm::vec3(0, -0.03f, 0), t), strut(bb, kHeadBottom, t * 1.15f),
                      strut(bb, sc + glm::vec3(0, 0.03f, 0), t), strut(kHeadBottom - glm::vec3(0, 0.03f, 0), kHeadTop + glm::vec3(0, 0.02f, 0), 0.06f),
                      strut(bb + l * 0.4f, kRearAxle + l, stay), strut(bb + r * 0.4f, kRearAxle + r, stay),
                      strut(sc + l * 0.3f, kRearAxle + l, stay), strut(sc + r * 0.3f, kRearAxle + r, stay),
                      strut(kHeadBottom + l * 0.6f, kFrontAxle + l, stay), strut(kHeadBottom + r * 0.6f, kFrontAxle + r, stay),
                      box({0.13f, 0.03f, 0.06f}, kHeadBottom), disc(0.045f, 0.09f, 0, bb, 10)});
    });
    m.saddle = shared(e, "BicycleSaddle", [] {
        return merge("BicycleSaddle", {box({0.15f, 0.05f, 0.14f}, {0, 0.885f, -0.28f}), box({0.07f, 0.04f, 0.16f}, {0, 0.89f, -0.15f}),
                                       strut(kSeatCluster, {0, 0.87f, -0.23f}, 0.03f)});
    });
    m.handlebar = shared(e, "BicycleHandlebar", [] {
        return merge("BicycleHandlebar", {strut({0, 0, 0}, {0, kGrip.y, kGrip.z}, 0.035f),
                                          box({0.5f, 0.03f, 0.03f}, {0, kGrip.y, kGrip.z}),
                                          box({0.08f, 0.045f, 0.045f}, {kGrip.x, kGrip.y, kGrip.z}),
                                          box({0.08f, 0.045f, 0.045f}, {-kGrip.x, kGrip.y, kGrip.z})});
    });
    // Riders ahead are seen from metres to a hundred away: their round parts get fewer sides
    // beyond kNearRider, and the wheels keep just their tyres beyond kFarRider.
    m.cranks = shared(e, "BicycleCranks", [] {
        // At rest the right arm hangs down and the left one stands up, the same zero as crankArm.
        auto cranks = [](int segments) {
            return merge("BicycleCranks", {disc(0.1f, 0.015f, 0, {0.065f, 0, 0}, segments), box({0.2f, 0.03f, 0.03f}),
                                           box({0.02f, kCrank, 0.035f}, {0.09f, -0.5f * kCrank, 0}),
                                           box({0.02f, kCrank, 0.035f}, {-0.09f, 0.5f * kCrank, 0}),
                                           box({0.08f, 0.025f, 0.07f}, {kPedalX + 0.01f, -kCrank, 0}),
                                           box({0.08f, 0.025f, 0.07f}, {-kPedalX - 0.01f, kCrank, 0})});
        };
        return lighter(cranks(16), cranks(6), kNearRider);
    });
    m.tyre = shared(e, "BicycleTyre", [] {
        auto tyre = [](int segments, int sides) { return ring(kWheelRadius - 0.03f, 0.032f, segments, sides); };
        // Two nested pairs give three steps: 22 by 6 up close, 12 by 4 from 15 metres and 8 by 3
        // from 40.
        return lighter(tyre(22, 6), lighter(tyre(12, 4), tyre(8, 3), kFarRider), kNearRider);
    });
    m.spokes = shared(e, "BicycleSpokes", [] {
        auto spokes = [](int segments, int count) {
            std::vector<Piece> p{{ring(0.29f, 0.014f, segments, segments > 12 ? 4 : 3)}, disc(0.035f, 0.11f, 0, {}, 8)};
            // Each bar crosses the whole wheel, so only half a turn is shared out: four bars at 0,
            // 45, 90 and 135 degrees look like eight spokes.
            for (int i = 0; i < count; ++i) p.push_back(box({0.008f, 0.58f, 0.012f}, {}, {180.0f / count * i, 0, 0}));
            return merge("BicycleSpokes", p);
        };
        return lighter(spokes(22, 4), lighter(spokes(12, 2), nothing(), kFarRider), kNearRider);
    });
    m.pelvis = shared(e, "RiderPelvis", [] { return merge("RiderPelvis", {box({0.31f, 0.15f, 0.24f})}); });
    m.torso = shared(e, "RiderTorso", [] {
        return merge("RiderTorso", {box({0.32f, 0.24f, 0.21f}, {0, 0.12f, 0}), box({0.40f, 0.28f, 0.24f}, {0, 0.36f, 0}),
                                    box({0.12f, 0.08f, 0.12f}, {0, 0.5f, 0})});
    });
    m.head = shared(e, "RiderHead", [] {
        auto head = [](int rings, int segments) { return merge("RiderHead", {{sphere(0.115f, rings, segments), {0, 0.13f, 0.02f}}}); };
        return lighter(head(6, 10), head(3, 6), kNearRider);
    });
    m.helmet = shared(e, "RiderHelmet", [] {
        auto helmet = [](int rings, int segments) {
            return merge("RiderHelmet", {{dome(0.135f, rings, segments), {0, 0.14f, 0.0f}, {1, 0, 0, 0}, {0.95f, 0.9f, 1.2f}},
                                         box({0.17f, 0.02f, 0.07f}, {0, 0.16f, 0.165f}, {-12, 0, 0})});
        };
        return lighter(helmet(4, 12), helmet(2, 6), kNearRider);
    });
    m.glasses = shared(e, "RiderGlasses", [] { return merge("RiderGlasses", {box({0.21f, 0.04f, 0.05f}, {0, 0.14f, 0.125f})}); });
    m.arm = shared(e, "RiderArm", [] { return merge("RiderArm", {box({0.085f, kArm - 0.06f, 0.09f}, {0, -0.5f * (kArm - 0.06f), 0})}); });
    m.hand = shared(e, "RiderHand", [] { return merge("RiderHand", {box({0.08f, 0.09f, 0.09f}, {0, -0.02f, 0})}); });
    m.thigh = shared(e, "RiderThigh", [] { return merge("RiderThigh", {box({0.13f, kThigh + 0.04f, 0.14f}, {0, -0.5f * kThigh, 0})}); });
    m.shin = shared(e, "RiderShin", [] { return merge("RiderShin", {box({0.095f, kShin, 0.105f}, {0, -0.5f * kShin, 0})}); });
    m.shoe = shared(e, "RiderShoe", [] { return merge("RiderShoe", {box({0.095f, 0.07f, 0.23f}, {0, -0.035f, 0.045f})}); });
    return m;
}

}  // namespace

RiderParts riderOnBicycle(eng::Engine& engine, eng::GameObject* parent, const RiderLook& look, const std::string& name) {
    const RiderMeshes m = riderMeshes(engine);
    auto colour = [&](const glm::vec4& c) { return colourMaterial(engine, c); };
    const auto tyre = colour({0.07f, 0.07f, 0.08f, 1.0f});
    const auto metal = colour({0.74f, 0.76f, 0.80f, 1.0f});
    const auto black = colour({0.12f, 0.12f, 0.14f, 1.0f});
    const auto jersey = colour(look.jersey), shorts = colour(look.shorts), skin = colour(look.skin);

    RiderParts p;
    p.root = &engine.CreateObject(name, parent);
    p.body = &part(engine, p.root, "Body", {}, m.frame, paintMaterial(engine, look.paint));
    p.saddle = &part(engine, p.root, "Saddle", {}, m.saddle, black);
    p.handlebar = &part(engine, p.root, "Handlebar", kHeadTop, m.handlebar, black);
    p.cranks = &part(engine, p.root, "Cranks", kBottomBracket, m.cranks, metal);
    p.frontWheel = &part(engine, p.root, "FrontWheel", kFrontAxle, m.tyre, tyre);
    part(engine, p.frontWheel, "Spokes", {}, m.spokes, metal);
    p.backWheel = &part(engine, p.root, "BackWheel", kRearAxle, m.tyre, tyre);
    part(engine, p.backWheel, "Spokes", {}, m.spokes, metal);

    p.rider = &part(engine, p.root, "Rider", kSeat, m.pelvis, shorts);
    p.torso = &part(engine, p.rider, "Torso", kTorsoPivot, m.torso, jersey);
    p.head = &part(engine, p.torso, "Head", kNeck, m.head, skin);
    p.helmet = &part(engine, p.head, "Helmet", {}, m.helmet, colour(look.helmet));
    part(engine, p.head, "Glasses", {}, m.glasses, colour({0.08f, 0.08f, 0.10f, 1.0f}));
    const auto gloves = colour({0.15f, 0.15f, 0.17f, 1.0f});
    const auto shoes = colour({0.96f, 0.96f, 0.96f, 1.0f});
    for (int s = 0; s < 2; ++s) {
        const std::string side = s == 0 ? "Left" : "Right";
        const float x = s == 0 ? -1.0f : 1.0f;
        auto& arm = part(engine, p.torso, side + "Arm", {x * kShoulder.x, kShoulder.y, kShoulder.z}, m.arm, jersey);
        part(engine, &arm, side + "Hand", {0.0f, -kArm, 0.0f}, m.hand, gloves);
        auto& thigh = part(engine, p.rider, side + "Thigh", {x * kHip.x, kHip.y, kHip.z}, m.thigh, shorts);
        auto& shin = part(engine, &thigh, side + "Shin", {0.0f, -kThigh, 0.0f}, m.shin, skin);
        part(engine, &shin, side + "Shoe", {0.0f, -kShin, 0.0f}, m.shoe, shoes);
        (s == 0 ? p.leftArm : p.rightArm) = &arm;
        (s == 0 ? p.leftThigh : p.rightThigh) = &thigh;
        (s == 0 ? p.leftShin : p.rightShin) = &shin;
    }
    // Sets hands and feet before any clip runs; until here the limbs hang straight down from their
    // joints.
    poseRider(*p.root, clip::kRide, 0.0f);
    return p;
}

std::vector<eng::AnimationClip> riderClips() {
    std::vector<eng::AnimationClip> clips;
    for (const Timed& c : kClips) {
        // The function below keeps this pointer and a cache made for this clip; copies of the
        // function share that cache through the shared pointer. Unlike poseRider, it takes t as it
        // comes.
        auto at = c.at;
        clips.push_back({c.name, c.length,
                         [at, cache = std::make_shared<RigCache>()](eng::GameObject& root, float t) {
                             if (const Rig* r = cache->of(root)) apply(*r, at(t));
                         },
                         c.mode});
    }
    return clips;
}

eng::Animation& animateRider(const RiderParts& parts, const std::string& defaultClip, bool playAutomatically) {
    auto& anim = parts.root->AddComponent<eng::Animation>();
    anim.playAutomatically = playAutomatically;
    for (auto& c : riderClips()) anim.AddClip(std::move(c));
    anim.setDefaultClip(defaultClip);
    return anim;
}

bool poseRider(eng::GameObject& root, std::string_view clipName, float t) {
    for (const Timed& c : kClips) {
        if (clipName != c.name) continue;
        const auto r = rig(root);
        if (!r) return false;
        // Times are held to the clip and do not wrap: 3 seconds into the one-second ride gives its
        // end.
        apply(*r, c.at(std::clamp(t, 0.0f, c.length)));
        return true;
    }
    return false;
}

std::function<bool(eng::GameObject&, float)> keptRiderPose(std::string_view clipName) {
    for (const Timed& c : kClips) {
        if (clipName != c.name) continue;
        // What the function needs is copied in, so it does not depend on clipName's text after
        // this returns.
        return [at = c.at, length = c.length, cache = std::make_shared<RigCache>()](eng::GameObject& root, float t) {
            const Rig* r = cache->of(root);
            if (!r) return false;
            apply(*r, at(std::clamp(t, 0.0f, length)));
            return true;
        };
    }
    // An unknown name still gives a function that can be called, one that answers false.
    return [](eng::GameObject&, float) { return false; };
}

}  // namespace scenes::models
