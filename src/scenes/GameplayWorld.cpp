// The race's world: the road, three pieces of roadside scenery in a hot and a cold variant, the
// start gate, the finish line, the two skies and the race music.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextMesh.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SoundBank.h"

namespace scenes::gameplay {

namespace {

constexpr float kRoadStart = -40.0f;
constexpr float kRoadEnd = 1520.0f;
constexpr float kRoadCentre = -12.25f;
constexpr float kRoadWidth = 4.4f;
constexpr float kPieceLength = 500.0f;
constexpr int kPropsPerSide = 8;

const glm::vec4 kAsphalt{0.22f, 0.23f, 0.25f, 1.0f};
const glm::vec4 kPaint{0.95f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kKerbRed{0.78f, 0.16f, 0.14f, 1.0f};
const glm::vec4 kSand{0.86f, 0.72f, 0.45f, 1.0f};
const glm::vec4 kSnow{0.90f, 0.93f, 0.97f, 1.0f};
const glm::vec4 kCactus{0.25f, 0.52f, 0.24f, 1.0f};
const glm::vec4 kRock{0.62f, 0.45f, 0.32f, 1.0f};
const glm::vec4 kPine{0.12f, 0.34f, 0.22f, 1.0f};
const glm::vec4 kBark{0.36f, 0.24f, 0.16f, 1.0f};
const glm::vec4 kWall{0.70f, 0.62f, 0.52f, 1.0f};

eng::GameObject& solid(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                       glm::vec3 size, const glm::vec4& c, bool blocksView) {
    auto& o = prop(engine, parent, name, at, eng::Mesh::box(name, size), colour(name, c));
    if (blocksView) {
        o.setLayer(kSceneryLayer);
        o.AddComponent<eng::BoxCollider>().size = size;
    }
    return o;
}

void road(eng::Engine& engine) {
    const float length = kRoadEnd - kRoadStart;
    const float mid = 0.5f * (kRoadStart + kRoadEnd);
    auto& r = prop(engine, nullptr, "Road", {kRoadCentre, -0.05f, mid}, eng::Mesh::box("Road", {kRoadWidth, 0.1f, length}),
                   colour("Asphalt", kAsphalt));
    // Lane lines between the three lanes, kerbs at the edges.
    const auto line = eng::Mesh::box("LaneLine", {0.06f, 0.02f, length});
    const auto paint = colour("LanePaint", kPaint);
    prop(engine, &r, "LaneLineLeft", {-0.5f, 0.06f, 0.0f}, line, paint);
    prop(engine, &r, "LaneLineRight", {0.5f, 0.06f, 0.0f}, line, paint);
    const auto kerb = eng::Mesh::box("Kerb", {0.25f, 0.14f, length});
    const auto red = colour("Kerb", kKerbRed);
    prop(engine, &r, "KerbLeft", {-0.5f * kRoadWidth - 0.12f, 0.05f, 0.0f}, kerb, red);
    prop(engine, &r, "KerbRight", {0.5f * kRoadWidth + 0.12f, 0.05f, 0.0f}, kerb, red);
}

// Copies of one mesh at several places, as one mesh: a row of props is one object to draw.
std::shared_ptr<eng::Mesh> copies(const std::string& name, const eng::Mesh& one, const std::vector<glm::vec3>& at) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    for (const glm::vec3& offset : at) {
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (eng::Vertex v : one.vertices) {
            v.position += offset;
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : one.indices) mesh->indices.push_back(base + i);
    }
    mesh->recalculateBounds();
    return mesh;
}

// One side of the road in one variant: the ground, a row of plants and a row of stones along it.
void roadside(eng::Engine& engine, eng::GameObject& variant, bool hot, float side) {
    const float groundX = kRoadCentre + side * (0.5f * kRoadWidth + 15.0f);
    const char* sideName = side < 0 ? "Left" : "Right";
    prop(engine, &variant, std::string("Ground") + sideName, {groundX, -0.08f, 0.0f},
         eng::Mesh::box("Ground", {30.0f, 0.1f, kPieceLength}), colour(hot ? "Sand" : "Snow", hot ? kSand : kSnow));

    const auto plant = hot ? boxes("Cactus", {{{0.5f, 2.6f, 0.5f}, {0.0f, 1.3f, 0.0f}},
                                              {{0.9f, 0.35f, 0.35f}, {0.45f, 1.4f, 0.0f}},
                                              {{0.3f, 0.9f, 0.3f}, {0.8f, 1.9f, 0.0f}}})
                           : boxes("Pine", {{{0.3f, 1.2f, 0.3f}, {0.0f, 0.6f, 0.0f}},
                                            {{1.8f, 1.2f, 1.8f}, {0.0f, 1.6f, 0.0f}},
                                            {{1.2f, 1.0f, 1.2f}, {0.0f, 2.6f, 0.0f}},
                                            {{0.6f, 0.8f, 0.6f}, {0.0f, 3.4f, 0.0f}}});
    const auto stone = boxes(hot ? "Rock" : "Stump", {{{1.4f, 0.8f, 1.1f}, {0.0f, 0.4f, 0.0f}, {0.0f, 25.0f, 0.0f}}});
    std::vector<glm::vec3> plants, stones;
    for (int i = 0; i < kPropsPerSide; ++i) {
        const float z = -0.5f * kPieceLength + (static_cast<float>(i) + 0.5f) * kPieceLength / kPropsPerSide;
        const float x = kRoadCentre + side * (0.5f * kRoadWidth + 3.0f + static_cast<float>((i * 7) % 5));
        plants.push_back({x, 0.0f, z + side * 20.0f});
        stones.push_back({x + side * 4.0f, 0.0f, z + 45.0f});
    }
    prop(engine, &variant, std::string("Plants") + sideName, {}, copies(hot ? "Cacti" : "Pines", *plant, plants),
         colour(hot ? "Cactus" : "Pine", hot ? kCactus : kPine));
    prop(engine, &variant, std::string("Stones") + sideName, {}, copies(hot ? "Rocks" : "Stumps", *stone, stones),
         colour(hot ? "Rock" : "Stump", hot ? kRock : kBark));
    // A wall close to the road, the kind of thing the camera must not end up behind.
    solid(engine, &variant, std::string("Wall") + sideName, {kRoadCentre + side * (0.5f * kRoadWidth + 1.4f), 0.6f, 0.2f * kPieceLength},
          {0.6f, 1.2f, 14.0f}, kWall, true);
}

// Child 0 is the hot variant and child 1 the cold one: the race controller hides child 0 under the
// cold sky of levels 1 to 5 and child 1 under the hot sky of levels 6 to 10.
eng::GameObject& track(eng::Engine& engine, int index) {
    auto& piece = engine.CreateObject("track" + std::to_string(index + 1));
    piece.transform().setPosition({0.0f, 0.0f, (static_cast<float>(index) + 0.5f) * kPieceLength});
    auto& hot = engine.CreateObject("Hot", &piece);
    auto& cold = engine.CreateObject("Cold", &piece);
    for (float side : {-1.0f, 1.0f}) {
        roadside(engine, hot, true, side);
        roadside(engine, cold, false, side);
    }
    return piece;
}

void gate(eng::Engine& engine, eng::GameObject& parent, const std::string& name, const std::string& banner,
          const glm::vec4& c) {
    const float half = 0.5f * kRoadWidth + 0.8f;
    solid(engine, &parent, name + "PillarLeft", {-half, 2.0f, 0.0f}, {0.4f, 4.0f, 0.4f}, c, true);
    solid(engine, &parent, name + "PillarRight", {half, 2.0f, 0.0f}, {0.4f, 4.0f, 0.4f}, c, true);
    auto& top = solid(engine, &parent, name + "Banner", {0.0f, 4.2f, 0.0f}, {2.0f * half + 0.4f, 0.8f, 0.2f}, c, false);
    auto& words = engine.CreateObject(name + "Words", &top);
    // Just in front of the banner, on the side the riders come from.
    words.transform().setLocalPosition({0.0f, 0.0f, -0.12f});
    auto& t = words.AddComponent<eng::TextMesh>();
    t.text = banner;
    t.characterSize = 0.6f;
    t.color = kit::colour::kWhite;
}

eng::GameObject& startGate(eng::Engine& engine) {
    auto& start = engine.CreateObject("StartGate");
    // Across the road just past the grid: the field rides under it as the race opens.
    start.transform().setPosition({kRoadCentre, 0.0f, 14.0f});
    gate(engine, start, "Start", "START", kit::colour::kBlue);
    return start;
}

// The trigger named "FinishLine" ends the player's race; its solid bar on the road, whose name
// contains "FinishLine" too, is what stops the rivals.
eng::GameObject& finishLine(eng::Engine& engine) {
    auto& line = engine.CreateObject("FinishLine");
    line.transform().setPosition(kFinishPlace);
    auto& trigger = line.AddComponent<eng::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0.0f, 1.75f, 0.0f};
    trigger.size = {kRoadWidth + 1.0f, 4.0f, 0.5f};

    auto& bar = engine.CreateObject("FinishLineBar", &line);
    auto checks = colour("FinishChecks", kit::colour::kWhite);
    checks->mainTexture = eng::Texture::checker("FinishChecks", kit::colour::kInk, kit::colour::kWhite, 16, 2);
    bar.AddComponent<eng::MeshRenderer>(eng::Mesh::box("FinishLineBar", {kRoadWidth, 0.04f, 0.6f}), checks);
    // Tall enough to meet every rival's box, thin enough to stay on the line.
    bar.AddComponent<eng::BoxCollider>().size = {kRoadWidth, 0.5f, 0.3f};

    auto& arch = engine.CreateObject("FinishArch", &line);
    arch.transform().setLocalPosition({kRoadCentre - kFinishPlace.x, -kFinishPlace.y, 0.0f});
    gate(engine, arch, "Finish", "FINISH", kit::colour::kRed);
    return line;
}

}  // namespace

World buildWorld(eng::Engine& engine) {
    World w;
    road(engine);
    for (int i = 0; i < 3; ++i) w.tracks[static_cast<size_t>(i)] = &track(engine, i);
    startGate(engine);
    w.finishLine = &finishLine(engine);

    w.coldSky = colour("ColdSky", {0.62f, 0.78f, 0.95f, 1.0f});
    w.hotSky = colour("HotSky", {0.98f, 0.70f, 0.38f, 1.0f});

    w.music = &engine.CreateObject("BgMusic");
    auto& music = w.music->AddComponent<eng::AudioSource>();
    music.clip = sound(engine, "music_race");
    music.loop = true;
    music.volume = 0.6f;
    return w;
}

std::shared_ptr<eng::Mesh> boxes(const std::string& name, std::initializer_list<BoxPart> parts) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    for (const BoxPart& p : parts) {
        const auto box = eng::Mesh::box(name, p.size);
        const glm::quat turn = eng::Transform::quatFromEuler(p.euler);
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (eng::Vertex v : box->vertices) {
            v.position = turn * v.position + p.offset;
            v.normal = turn * v.normal;
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : box->indices) mesh->indices.push_back(base + i);
    }
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<eng::Material> colour(const std::string& name, const glm::vec4& c) {
    auto m = std::make_shared<eng::Material>();
    m->name = name;
    m->color = c;
    return m;
}

eng::GameObject& prop(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    auto& o = engine.CreateObject(name, parent);
    o.transform().setLocalPosition(at);
    o.AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

}  // namespace scenes::gameplay
