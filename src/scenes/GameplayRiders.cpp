// The riders of a race: the player's bicycle with its rider and eight rivals, each a low-poly model
// of the model kit with its clips (pedalling, waiting, falling, getting up, cheering).
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/race/movement.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/state/Prefs.h"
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
#include "scenes/Models.h"
#include "scenes/SceneKit.h"
#include "scenes/SoundBank.h"

namespace scenes::gameplay {

namespace {

// Every rider's body for contacts and probes.
const glm::vec3 kRiderBox{0.6f, 1.5f, 1.6f};
const glm::vec3 kRiderBoxCentre{0.0f, 0.75f, 0.0f};
// Rivals this far from the player are not posed: too far to see, not worth the frame time.
constexpr float kPoseRange = 60.0f;
// The scarf sits on the torso just under the head, in the torso's frame.
const glm::vec3 kScarfOnTorso{0.0f, 0.47f, 0.0f};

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

// The kit's clips, with the scarf kept on the torso in every pose (it is the rider object's child,
// not the torso's, so the race controller can find it by its place).
void riderClipsWithScarf(eng::Animation& anim, eng::Ref<eng::GameObject> scarf, eng::Ref<eng::GameObject> torso) {
    for (eng::AnimationClip clip : models::riderClips()) {
        auto inner = clip.pose;
        clip.pose = [inner, scarf, torso](eng::GameObject& root, float t) {
            inner(root, t);
            eng::GameObject* s = scarf.get();
            const eng::GameObject* body = torso.get();
            if (!s || !body || !s->activeSelf()) return;
            s->transform().setPosition(body->transform().TransformPoint(kScarfOnTorso));
            s->transform().setRotation(body->transform().rotation());
        };
        anim.AddClip(std::move(clip));
    }
}

void buildPlayer(eng::Engine& engine, const World& world, Riders& out) {
    auto& player = engine.CreateObject("Player");
    player.setTag("Player");
    player.transform().setPosition({kStartLane, 0.0f, 0.0f});
    auto& ridingSound = player.AddComponent<eng::AudioSource>();
    ridingSound.clip = sound(engine, "ride");
    ridingSound.loop = true;
    riderBody(player);

    // Children in this order: the race controller hides child 6, the scarf, in the hot levels.
    const int bike = game::prefs(engine).GetInt("CycleCount");
    const models::RiderParts parts = models::riderOnBicycle(engine, &player, models::playerLook(bike), "Racer");
    // The frame's paint is swapped by the race controller: a material of its own, not the kit's shared one.
    parts.body->GetComponent<eng::MeshRenderer>()->ownMaterial();
    shadow(engine, player);
    // Just over the helmet as the race camera sees it, on a dark frame.
    auto& health = prop(engine, &player, "Health", {0.0f, 1.97f, 0.0f}, eng::Mesh::box("Health", {0.46f, 0.06f, 0.02f}),
                        colour("Health", kit::colour::kWhite));
    prop(engine, &health, "HealthFrame", {0.0f, 0.0f, 0.015f}, eng::Mesh::box("HealthFrame", {0.5f, 0.1f, 0.01f}),
         colour("HealthFrame", {0.05f, 0.05f, 0.07f, 1.0f}));
    auto& trail = engine.CreateObject("Trail", &player);
    trail.transform().setLocalPosition({0.0f, 0.7f, -0.5f});
    auto& ribbon = trail.AddComponent<eng::TrailRenderer>();
    ribbon.emitting = false;
    ribbon.time = 0.3f;
    ribbon.color = {1.0f, 0.85f, 0.3f, 0.8f};
    prop(engine, &player, "TailLight", {0.0f, 0.7f, -0.33f}, eng::Mesh::box("TailLight", {0.07f, 0.06f, 0.04f}),
         colour("TailLight", {1.4f, 0.1f, 0.08f, 1.0f}));
    prop(engine, &player, "NumberPlate", {0.0f, 0.78f, -0.43f}, eng::Mesh::box("NumberPlate", {0.18f, 0.13f, 0.02f}),
         colour("NumberPlate", kit::colour::kWhite));
    auto& scarf = prop(engine, &player, "WinterScarf", {},
                       boxes("Scarf", {{{0.3f, 0.08f, 0.27f}},
                                       {{0.09f, 0.28f, 0.04f}, {0.08f, -0.13f, -0.14f}, {-12.0f, 0.0f, 0.0f}}}),
                       colour("Scarf", {0.92f, 0.18f, 0.16f, 1.0f}));

    auto& anim = parts.root->AddComponent<eng::Animation>();
    riderClipsWithScarf(anim, eng::Ref<eng::GameObject>(scarf), eng::Ref<eng::GameObject>(parts.torso));
    anim.setDefaultClip(models::clip::kRide);
    anim.playAutomatically = false;
    models::poseRider(*parts.root, models::clip::kIdle, 0.0f);
    scarf.transform().setPosition(parts.torso->transform().TransformPoint(kScarfOnTorso));
    scarf.transform().setRotation(parts.torso->transform().rotation());

    auto& control = player.AddComponent<game::playerControl>();
    control.Racer = *parts.root;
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
    control.pushStyle = pedalStyle(engine, true);
    control.breakStyle = pedalStyle(engine, false);

    out.player = &player;
    out.racer = parts.root;
    out.body = parts.body;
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
};
const RivalPlace kRivalGrid[kRivals] = {
    {"bicycle4", kLeftColumn, 3.0f}, {"bicycle1", kRightColumn, 3.0f},  {"bicycle6", kLeftColumn, 6.0f},
    {"bicycle2", kRightColumn, 6.0f}, {"bicycle7", kLeftColumn, 9.0f},  {"bicycle3", kRightColumn, 9.0f},
    {"bicycle8", kLeftColumn, 12.0f}, {"bicycle5", kRightColumn, 12.0f},
};

void buildRivals(eng::Engine& engine, Riders& out) {
    const LightWheel wheels = lightWheel();
    for (int i = 0; i < kRivals; ++i) {
        const RivalPlace& place = kRivalGrid[i];
        auto& rival = engine.CreateObject(place.name);
        rival.setTag("cycle");
        rival.transform().setPosition({place.x, 0.0f, place.z});
        riderBody(rival);
        const models::RiderLook look = models::rivalLook(i);
        useLightWheels(*models::riderOnBicycle(engine, &rival, look, "Racer").root, wheels);
        auto& front = engine.CreateObject("FrontPoint", &rival);
        front.transform().setLocalPosition({0.0f, 0.7f, 0.85f});
        shadow(engine, rival);

        // The rival's own player poses its model, the object's first child.
        auto& anim = rival.AddComponent<eng::Animation>();
        eng::Ref<eng::GameObject> seenBy(out.player);
        anim.AddClip({"ride", 1.0f,
                      [seenBy, pose = models::keptRiderPose(models::clip::kRide)](eng::GameObject& root, float t) {
                          const eng::GameObject* p = seenBy.get();
                          if (p && std::abs(p->transform().position().z - root.transform().position().z) > kPoseRange) return;
                          if (root.transform().childCount() > 0) pose(root.child(0), t);
                      },
                      eng::WrapMode::Loop});
        anim.setDefaultClip("ride");
        anim.playAutomatically = false;

        auto& mover = rival.AddComponent<game::movement>();
        mover.player = out.player;
        mover.frontPoint = front;
        out.rivals[static_cast<size_t>(i)] = &rival;
        out.jerseys[static_cast<size_t>(i)] = look.jersey;
    }
    game::playerControl& c = *out.control;
    eng::Ref<eng::GameObject>* enemies[kRivals] = {&c.enemy_1, &c.enemy_2, &c.enemy_3, &c.enemy_4,
                                                   &c.enemy_5, &c.enemy_6, &c.enemy_7, &c.enemy_8};
    for (int i = 0; i < kRivals; ++i) *enemies[i] = out.rivals[static_cast<size_t>(i)];
}

}  // namespace

// A ring around the x axis (a tyre or a rim), `segments` around and `sides` round its tube.
std::shared_ptr<eng::Mesh> ring(const std::string& name, float radius, float tube, int segments, int sides) {
    constexpr float kTau = 6.2831853f;
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    for (int i = 0; i <= segments; ++i) {
        const float u = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 out(0.0f, std::cos(u), std::sin(u));
        for (int j = 0; j <= sides; ++j) {
            const float v = kTau * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 n = out * std::cos(v) + glm::vec3(std::sin(v), 0.0f, 0.0f);
            m->vertices.push_back({out * radius + n * tube, n, {0.0f, 0.0f}});
        }
    }
    const auto row = static_cast<uint32_t>(sides + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // Wound outwards: (b - a) x (c - a) along the normal.
            m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
        }
    // Each triangle turned to face the way its normals point.
    for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
        const eng::Vertex &p = m->vertices[m->indices[t]], &q = m->vertices[m->indices[t + 1]], &r = m->vertices[m->indices[t + 2]];
        if (glm::dot(glm::cross(q.position - p.position, r.position - p.position), p.normal + q.normal + r.normal) < 0.0f)
            std::swap(m->indices[t + 1], m->indices[t + 2]);
    }
    m->recalculateBounds();
    return m;
}

// The rivals' and prop riders' wheels: the kit's look in a third of its triangles. Riders come in
// numbers, and their wheels were most of what the field cost to draw.
LightWheel lightWheel() {
    // A rival ahead is mostly tens of metres away: there its tyre gets fewer sides, and its spokes
    // go (the rim, a fifth of a pixel thick, goes a little later).
    constexpr float kNear = 20.0f, kFar = 45.0f;
    LightWheel w;
    w.tyre = eng::Mesh::withLod(ring("LightTyre", 0.31f, 0.032f, 14, 4), ring("LightTyre", 0.31f, 0.032f, 8, 3), kNear);
    auto spokes = [](std::shared_ptr<eng::Mesh> mesh, const std::shared_ptr<eng::Mesh>& rim) {
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), rim->vertices.begin(), rim->vertices.end());
        for (uint32_t i : rim->indices) mesh->indices.push_back(base + i);
        mesh->recalculateBounds();
        return mesh;
    };
    w.spokes = spokes(boxes("LightSpokes", {{{0.008f, 0.58f, 0.012f}},
                                            {{0.008f, 0.58f, 0.012f}, {}, {60.0f, 0.0f, 0.0f}},
                                            {{0.008f, 0.58f, 0.012f}, {}, {-60.0f, 0.0f, 0.0f}},
                                            {{0.1f, 0.06f, 0.06f}}}),
                      ring("LightRim", 0.29f, 0.014f, 14, 3));
    const auto far = spokes(boxes("LightSpokes", {{{0.1f, 0.06f, 0.06f}}}), ring("LightRim", 0.29f, 0.014f, 8, 3));
    eng::Mesh::withLod(w.spokes, eng::Mesh::withLod(far, std::make_shared<eng::Mesh>(), kFar), kNear);
    return w;
}

void useLightWheels(eng::GameObject& racer, const LightWheel& w) {
    for (const char* name : {"FrontWheel", "BackWheel"}) {
        eng::Transform* wheel = racer.transform().Find(name);
        if (!wheel) continue;
        if (auto* r = wheel->gameObject().GetComponent<eng::MeshRenderer>()) r->mesh = w.tyre;
        if (eng::Transform* spokes = wheel->Find("Spokes"))
            if (auto* r = spokes->gameObject().GetComponent<eng::MeshRenderer>()) r->mesh = w.spokes;
    }
}

Riders buildRiders(eng::Engine& engine, const World& world) {
    Riders r;
    buildPlayer(engine, world, r);
    buildRivals(engine, r);
    return r;
}

}  // namespace scenes::gameplay
