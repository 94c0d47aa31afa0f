// The riders of a race: the player's bicycle with its rider, eight rivals, their box-built models and
// the procedural clips that pedal, fell, raise and cheer them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "game/race/movement.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SoundBank.h"

namespace scenes::gameplay {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Every rider's body for contacts and probes.
const glm::vec3 kRiderBox{0.6f, 1.5f, 1.6f};
const glm::vec3 kRiderBoxCentre{0.0f, 0.75f, 0.0f};

// The model's parts, as children of the model in this order.
enum Part { kBody, kFrontWheel, kBackWheel, kTorso, kLeftLeg, kRightLeg, kArms, kParts };
// Rivals this far from the player are not posed: too far to see, not worth the frame time.
constexpr float kPoseRange = 60.0f;

struct FigureMeshes {
    std::shared_ptr<eng::Mesh> frame, wheel, torso, leg, arms;
};

FigureMeshes figureMeshes() {
    FigureMeshes m;
    m.frame = boxes("Frame", {{{0.06f, 0.06f, 0.62f}, {0.0f, 0.8f, 0.06f}},                   // top tube
                              {{0.06f, 0.06f, 0.66f}, {0.0f, 0.57f, 0.17f}, {-45.0f, 0, 0}},  // down tube
                              {{0.06f, 0.52f, 0.06f}, {0.0f, 0.6f, -0.17f}, {-12.0f, 0, 0}},  // seat tube
                              {{0.05f, 0.05f, 0.5f}, {0.0f, 0.34f, -0.3f}},                   // chain stay
                              {{0.05f, 0.62f, 0.05f}, {0.0f, 0.66f, 0.47f}, {-15.0f, 0, 0}},  // fork
                              {{0.52f, 0.04f, 0.04f}, {0.0f, 1.0f, 0.42f}},                   // handlebar
                              {{0.13f, 0.05f, 0.24f}, {0.0f, 0.88f, -0.22f}}});               // saddle
    m.wheel = eng::Mesh::cylinder("Wheel", 0.34f, 0.05f, 14);
    // The torso carries the head with its helmet.
    m.torso = boxes("Torso", {{{0.34f, 0.5f, 0.24f}},
                              {{0.22f, 0.24f, 0.24f}, {0.0f, 0.4f, 0.0f}},
                              {{0.27f, 0.1f, 0.32f}, {0.0f, 0.54f, 0.02f}}});
    // Limbs hang from their joint, so turning the part swings it about the hip or the shoulder.
    m.leg = boxes("Leg", {{{0.12f, 0.6f, 0.14f}, {0.0f, -0.3f, 0.0f}}, {{0.12f, 0.06f, 0.22f}, {0.0f, -0.6f, 0.05f}}});
    // Both arms swing together from the shoulders.
    m.arms = boxes("Arms", {{{0.08f, 0.08f, 0.5f}, {-0.21f, 0.0f, 0.25f}}, {{0.08f, 0.08f, 0.5f}, {0.21f, 0.0f, 0.25f}}});
    return m;
}

// One moment of a rider: every clip sets all of it, so no clip leaves another's pose behind.
struct FigurePose {
    float wheelTurn = 0.0f;  // degrees
    float leftLeg = -25.0f;  // hip angles, degrees; negative swings the foot forward
    float rightLeg = -25.0f;
    float lean = 25.0f;      // torso, forward
    float bob = 0.0f;
    float arms = 34.0f;      // shoulder angle; positive points down towards the handlebar
    float roll = 0.0f;       // the whole model on its side
    float drop = 0.0f;
};

const glm::vec3 kHip{0.0f, 0.9f, -0.24f};
const glm::vec3 kTorsoCentre{0.0f, 1.12f, -0.14f};

glm::quat pitch(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1.0f, 0.0f, 0.0f)); }

// Where the neck is in the model's own frame, for the rider's scarf.
glm::vec3 neck(const FigurePose& p) { return kTorsoCentre + glm::vec3(0.0f, p.bob, 0.0f) + pitch(p.lean) * glm::vec3(0.0f, 0.27f, 0.0f); }

void pose(eng::GameObject& model, const FigurePose& p, eng::GameObject* scarf = nullptr) {
    eng::Transform& t = model.transform();
    const glm::quat roll = glm::angleAxis(glm::radians(p.roll), glm::vec3(0.0f, 0.0f, 1.0f));
    t.setLocalRotation(roll);
    t.setLocalPosition({0.0f, -p.drop, 0.0f});
    if (scarf) {
        scarf->transform().setLocalRotation(roll * pitch(p.lean));
        scarf->transform().setLocalPosition(roll * neck(p) + glm::vec3(0.0f, -p.drop, 0.0f));
    }
    if (t.childCount() < kParts) return;
    auto part = [&](Part i) -> eng::Transform& { return t.GetChild(i); };
    const glm::quat wheel = pitch(p.wheelTurn) * glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    part(kFrontWheel).setLocalRotation(wheel);
    part(kBackWheel).setLocalRotation(wheel);
    const glm::vec3 lift{0.0f, p.bob, 0.0f};
    const glm::quat lean = pitch(p.lean);
    part(kTorso).setLocalPosition(kTorsoCentre + lift);
    part(kTorso).setLocalRotation(lean);
    part(kLeftLeg).setLocalPosition(kHip + glm::vec3(-0.1f, 0.0f, 0.0f) + lift);
    part(kLeftLeg).setLocalRotation(pitch(p.leftLeg));
    part(kRightLeg).setLocalPosition(kHip + glm::vec3(0.1f, 0.0f, 0.0f) + lift);
    part(kRightLeg).setLocalRotation(pitch(p.rightLeg));
    part(kArms).setLocalPosition(kTorsoCentre + lift + lean * glm::vec3(0.0f, 0.2f, 0.0f));
    part(kArms).setLocalRotation(pitch(p.arms));
}

float ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

FigurePose riding(float t) {
    FigurePose p;
    const float crank = std::sin(kTau * t);
    p.wheelTurn = 720.0f * t;
    p.leftLeg = -25.0f + 28.0f * crank;
    p.rightLeg = -25.0f - 28.0f * crank;
    p.bob = 0.015f * std::sin(2.0f * kTau * t);
    return p;
}

// Waiting at the start: one foot down, the other on the pedal.
FigurePose standing(float t) {
    FigurePose p;
    p.leftLeg = -4.0f;
    p.rightLeg = -40.0f;
    p.lean = 8.0f;
    p.bob = 0.008f * std::sin(kTau * t * 0.5f);
    p.arms = 28.0f;
    return p;
}

FigurePose fallen(float amount) {
    FigurePose p = standing(0.0f);
    const float a = ease(amount);
    p.roll = 82.0f * a;
    p.drop = 0.1f * a;
    p.leftLeg = -4.0f - 40.0f * a;
    p.rightLeg = -40.0f + 30.0f * a;
    p.arms = 28.0f - 70.0f * a;
    return p;
}

FigurePose cheering(float t, float length) {
    FigurePose p = standing(0.0f);
    const float f = length > 0.0f ? t / length : 0.0f;
    p.lean = 0.0f;
    p.arms = -150.0f + 30.0f * f;
    p.bob = 0.06f * f;
    return p;
}

// The clips of a model whose parts are the children of `root`; the scarf follows the torso.
std::vector<eng::AnimationClip> riderClips(eng::Ref<eng::GameObject> scarf) {
    auto at = [scarf](eng::GameObject& model, const FigurePose& p) { pose(model, p, scarf.get()); };
    constexpr float kCheer = 0.6f;
    return {
        {"ride", 1.0f, [at](eng::GameObject& m, float t) { at(m, riding(t)); }, eng::WrapMode::Loop},
        {"idle", 2.0f, [at](eng::GameObject& m, float t) { at(m, standing(t)); }, eng::WrapMode::Loop},
        {"death", 1.2f, [at](eng::GameObject& m, float t) { at(m, fallen(t / 0.7f)); }},
        {"reviveAnim", 1.0f, [at](eng::GameObject& m, float t) { at(m, fallen(1.0f - t)); }},
        {"win_anim", kCheer, [at](eng::GameObject& m, float t) { at(m, cheering(t, kCheer)); }},
    };
}

struct Look {
    glm::vec4 jersey;
    glm::vec4 paint;
};

// A bicycle and its rider, facing +z; "Body" is the painted frame.
eng::GameObject& figure(eng::Engine& engine, eng::GameObject& parent, const FigureMeshes& m, const Look& look) {
    auto& model = engine.CreateObject("Racer", &parent);
    auto bodyPaint = colour("BikePaint", kit::colour::kWhite);
    bodyPaint->mainTexture = eng::Texture::solid("Paint", look.paint);
    const auto tyre = colour("Tyre", {0.08f, 0.08f, 0.09f, 1.0f});
    const auto jersey = colour("Jersey", look.jersey);
    const auto shorts = colour("Shorts", kit::colour::kInk);
    prop(engine, &model, "Body", {}, m.frame, bodyPaint);
    prop(engine, &model, "FrontWheel", {0.0f, 0.34f, 0.55f}, m.wheel, tyre);
    prop(engine, &model, "BackWheel", {0.0f, 0.34f, -0.55f}, m.wheel, tyre);
    prop(engine, &model, "Torso", {}, m.torso, jersey);
    prop(engine, &model, "LeftLeg", {}, m.leg, shorts);
    prop(engine, &model, "RightLeg", {}, m.leg, shorts);
    prop(engine, &model, "Arms", {}, m.arms, jersey);
    pose(model, standing(0.0f));
    return model;
}

void riderBody(eng::GameObject& o) {
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.center = kRiderBoxCentre;
    box.size = kRiderBox;
    o.AddComponent<eng::Rigidbody>();
}

void shadow(eng::Engine& engine, eng::GameObject& parent) {
    prop(engine, &parent, "Shadow", {0.0f, 0.005f, 0.0f}, eng::Mesh::box("Shadow", {0.5f, 0.01f, 1.5f}),
         colour("Shadow", {0.0f, 0.0f, 0.0f, 0.35f}));
}

// A strip of three cells: as many green as hits are left.
std::shared_ptr<eng::Texture> healthTexture(int left) {
    const glm::vec4 full{0.2f, 0.85f, 0.3f, 1.0f};
    const glm::vec4 empty = left == 0 ? glm::vec4(0.85f, 0.15f, 0.12f, 1.0f) : glm::vec4(0.15f, 0.15f, 0.15f, 1.0f);
    auto t = eng::Texture::solid("Health" + std::to_string(left), empty, 12, 2);
    for (int x = 0; x < 4 * left; ++x)
        for (int y = 0; y < 2; ++y)
            for (int c = 0; c < 4; ++c)
                t->rgba[(static_cast<size_t>(y) * 12 + x) * 4 + c] = static_cast<uint8_t>(std::lround(full[c] * 255.0f));
    return t;
}

eng::GUIStyle style(const std::string& name, const glm::vec4& c) {
    return {eng::Texture::solid(name, {c.x, c.y, c.z, 0.45f}), eng::Texture::solid(name + "Held", {c.x, c.y, c.z, 0.8f})};
}

void buildPlayer(eng::Engine& engine, const World& world, const FigureMeshes& meshes, Riders& out) {
    auto& player = engine.CreateObject("Player");
    player.setTag("Player");
    player.transform().setPosition({kStartLane, 0.0f, 0.0f});
    auto& ridingSound = player.AddComponent<eng::AudioSource>();
    ridingSound.clip = sound(engine, "ride");
    ridingSound.loop = true;
    riderBody(player);

    // Children in this order: the race controller hides child 6, the scarf, in the hot levels.
    auto& model = figure(engine, player, meshes, {kit::colour::kBlue, kit::colour::kRed});
    shadow(engine, player);
    auto& health = prop(engine, &player, "Health", {0.0f, 2.05f, 0.0f}, eng::Mesh::box("Health", {0.6f, 0.09f, 0.02f}),
                        colour("Health", kit::colour::kWhite));
    auto& trail = engine.CreateObject("Trail", &player);
    trail.transform().setLocalPosition({0.0f, 0.7f, -0.5f});
    auto& ribbon = trail.AddComponent<eng::TrailRenderer>();
    ribbon.emitting = false;
    ribbon.time = 0.3f;
    ribbon.color = {1.0f, 0.85f, 0.3f, 0.8f};
    prop(engine, &player, "TailLight", {0.0f, 0.75f, -0.82f}, eng::Mesh::box("TailLight", {0.1f, 0.06f, 0.04f}),
         colour("TailLight", kit::colour::kRed));
    prop(engine, &player, "NumberPlate", {0.0f, 0.95f, -0.34f}, eng::Mesh::box("NumberPlate", {0.2f, 0.14f, 0.02f}),
         colour("NumberPlate", kit::colour::kWhite));
    auto& scarf = prop(engine, &player, "WinterScarf", {}, boxes("Scarf", {{{0.3f, 0.08f, 0.28f}}, {{0.08f, 0.3f, 0.05f}, {0.08f, -0.15f, -0.15f}}}),
                       colour("Scarf", kit::colour::kGold));

    auto& anim = model.AddComponent<eng::Animation>();
    for (auto& clip : riderClips(eng::Ref<eng::GameObject>(scarf))) anim.AddClip(std::move(clip));
    anim.setDefaultClip("ride");
    anim.playAutomatically = false;
    pose(model, standing(0.0f), &scarf);

    auto& control = player.AddComponent<game::playerControl>();
    control.Racer = model;
    control.trail2 = trail;
    control.playerHealth = health;
    control.healthTex3 = healthTexture(3);
    control.healthTex2 = healthTexture(2);
    control.healthTex1 = healthTexture(1);
    control.healthTex0 = healthTexture(0);
    health.GetComponent<eng::MeshRenderer>()->material->mainTexture = control.healthTex3;
    control.hitSound = sound(engine, "hit");
    control.deathSound = sound(engine, "death");
    control.finishLine = world.finishLine;
    control.pushStyle = style("Push", kit::colour::kGreen);
    control.breakStyle = style("Brake", kit::colour::kRed);

    out.player = &player;
    out.racer = &model;
    out.body = &model.child(kBody);
    out.control = &control;
    out.ranking = &player.AddComponent<game::playerPos>();
}

// Named so that both pacing tables race: bicycle1, 2, 3 and 5 pace smoothly, the others catch up in
// jumps. The order mixes them, so every field size of the level table keeps some of each; the
// smooth ones start in the right column, the others in the left, all ahead of the player.
struct RivalPlace {
    const char* name;
    float x;
    float z;
    glm::vec4 jersey;
};
const RivalPlace kRivalGrid[kRivals] = {
    {"bicycle4", kLeftColumn, 3.0f, {0.95f, 0.55f, 0.12f, 1.0f}},
    {"bicycle1", kRightColumn, 3.0f, {0.80f, 0.22f, 0.20f, 1.0f}},
    {"bicycle6", kLeftColumn, 6.0f, {0.55f, 0.30f, 0.75f, 1.0f}},
    {"bicycle2", kRightColumn, 6.0f, {0.22f, 0.68f, 0.30f, 1.0f}},
    {"bicycle7", kLeftColumn, 9.0f, {0.95f, 0.85f, 0.85f, 1.0f}},
    {"bicycle3", kRightColumn, 9.0f, {0.10f, 0.65f, 0.75f, 1.0f}},
    {"bicycle8", kLeftColumn, 12.0f, {0.35f, 0.35f, 0.38f, 1.0f}},
    {"bicycle5", kRightColumn, 12.0f, {0.98f, 0.80f, 0.18f, 1.0f}},
};

void buildRivals(eng::Engine& engine, const FigureMeshes& meshes, Riders& out) {
    for (int i = 0; i < kRivals; ++i) {
        const RivalPlace& place = kRivalGrid[i];
        auto& rival = engine.CreateObject(place.name);
        rival.setTag("cycle");
        rival.transform().setPosition({place.x, 0.0f, place.z});
        riderBody(rival);
        auto& model = figure(engine, rival, meshes, {place.jersey, {0.85f, 0.85f, 0.88f, 1.0f}});
        auto& front = engine.CreateObject("FrontPoint", &rival);
        front.transform().setLocalPosition({0.0f, 0.7f, 0.85f});
        shadow(engine, rival);

        // The rival's own player poses its model, the object's first child.
        auto& anim = rival.AddComponent<eng::Animation>();
        eng::Ref<eng::GameObject> seenBy(out.player);
        anim.AddClip({"ride", 1.0f,
                      [seenBy](eng::GameObject& root, float t) {
                          const eng::GameObject* p = seenBy.get();
                          if (p && std::abs(p->transform().position().z - root.transform().position().z) > kPoseRange) return;
                          if (root.transform().childCount() > 0) pose(root.child(0), riding(t));
                      },
                      eng::WrapMode::Loop});
        anim.setDefaultClip("ride");
        anim.playAutomatically = false;
        (void)model;

        auto& mover = rival.AddComponent<game::movement>();
        mover.player = out.player;
        mover.frontPoint = front;
        out.rivals[static_cast<size_t>(i)] = &rival;
        out.jerseys[static_cast<size_t>(i)] = place.jersey;
    }
    game::playerControl& c = *out.control;
    eng::Ref<eng::GameObject>* enemies[kRivals] = {&c.enemy_1, &c.enemy_2, &c.enemy_3, &c.enemy_4,
                                                   &c.enemy_5, &c.enemy_6, &c.enemy_7, &c.enemy_8};
    for (int i = 0; i < kRivals; ++i) *enemies[i] = out.rivals[static_cast<size_t>(i)];
}

}  // namespace

Riders buildRiders(eng::Engine& engine, const World& world) {
    Riders r;
    const FigureMeshes meshes = figureMeshes();
    buildPlayer(engine, world, meshes, r);
    buildRivals(engine, meshes, r);
    return r;
}

}  // namespace scenes::gameplay
