// The race's world: the road with its lane markings and kerbs, three pieces of roadside scenery in
// a hot and a cold variant, the start gate with its lights, the finish line under its banner, the
// two skies and the race music.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "scenes/GameplayParts.h"
#include "scenes/Models.h"
#include "scenes/SceneKit.h"
#include "scenes/SoundBank.h"

namespace scenes::gameplay {

namespace {

constexpr float kRoadStart = -40.0f;
constexpr float kRoadEnd = 1520.0f;
constexpr float kPieceLength = 500.0f;
// Pickups ride the lanes x = -13, -12 and -11: the markings run between them.
constexpr float kLaneMarks[] = {-12.5f, -11.5f};
constexpr float kDashEvery = 5.0f;
constexpr float kKerbBlock = 1.5f;
constexpr float kVerge = 1.8f;
// How far the ground reaches back behind the start line.
constexpr float kBehindStart = 60.0f;
// The haze: the hills beside the road keep most of their colour, the far ranges a third to a half,
// and from about 470 m on the world is all haze.
constexpr float kFogDensity = 0.005f;
// Scattered scenery is drawn in stretches of this length along the road.
constexpr float kStretch = 100.0f;
// The longest edge along the road of a long flat mesh (road, kerbs, ground): see longBox.
constexpr float kFogLength = 40.0f;
// How many looks a stretch of scattered scenery may have: its own and lighter ones further off.
constexpr int kLighterLevels = 3;
// The road and its lines are drawn in lengths of this, all copies of one mesh: one call each, and
// only the lengths in view. A whole number of dashes and kerb blocks, so the pattern runs on.
constexpr float kRoadLength = 60.0f;
// The furthest the race controller puts the finish line (level 10).
constexpr float kLongestFinish = 1400.0f;

const glm::vec4 kAsphalt{0.25f, 0.26f, 0.29f, 1.0f};
const glm::vec4 kPaint{0.96f, 0.96f, 0.93f, 1.0f};
const glm::vec4 kKerbRed{0.82f, 0.17f, 0.15f, 1.0f};
const glm::vec4 kKerbWhite{0.94f, 0.94f, 0.94f, 1.0f};

// What a variant of the roadside is made of.
struct Climate {
    const char* name;
    glm::vec4 ground, verge, wall, stone;
    glm::vec4 hill, farHill;
};
const Climate kCold{"Cold",
                    {0.90f, 0.94f, 0.99f, 1.0f}, {0.62f, 0.70f, 0.66f, 1.0f}, {0.80f, 0.86f, 0.93f, 1.0f},
                    {0.52f, 0.55f, 0.60f, 1.0f}, {0.95f, 0.97f, 1.0f, 1.0f},  {0.66f, 0.74f, 0.86f, 1.0f}};
const Climate kHot{"Hot",
                   {0.90f, 0.74f, 0.47f, 1.0f}, {0.70f, 0.62f, 0.30f, 1.0f}, {0.80f, 0.58f, 0.40f, 1.0f},
                   {0.66f, 0.40f, 0.26f, 1.0f}, {0.93f, 0.70f, 0.42f, 1.0f}, {0.78f, 0.44f, 0.28f, 1.0f}};

// The scenery's own repeatable scatter: making the world must not draw from the race's random source.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next(float from, float to) {
        state_ = state_ * 1664525u + 1013904223u;
        return from + (to - from) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t state_;
};

// A box long along z, made of lengths of at most kFogLength: the haze is worked out at the corners
// of the triangles, and stays true along a long road only with corners every so often. It lies on
// the ground, so it has no underside, and no faces where one length meets the next.
std::shared_ptr<eng::Mesh> longBox(const std::string& name, glm::vec3 size) {
    const int lengths = std::max(1, static_cast<int>(std::ceil(size.z / kFogLength)));
    const float piece = size.z / static_cast<float>(lengths);
    const auto one = eng::Mesh::box(name, {size.x, size.y, piece});
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    for (int i = 0; i < lengths; ++i) {
        const glm::vec3 at{0.0f, 0.0f, -0.5f * size.z + (static_cast<float>(i) + 0.5f) * piece};
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (eng::Vertex v : one->vertices) {
            v.position += at;
            mesh->vertices.push_back(v);
        }
        for (size_t t = 0; t + 2 < one->indices.size(); t += 3) {
            const glm::vec3 n = one->vertices[one->indices[t]].normal;
            const bool under = n.y < -0.5f, back = n.z < -0.5f && i > 0, front = n.z > 0.5f && i + 1 < lengths;
            if (under || back || front) continue;
            for (size_t k = 0; k < 3; ++k) mesh->indices.push_back(base + one->indices[t + k]);
        }
    }
    mesh->recalculateBounds();
    return mesh;
}

// The ground's long sides are never seen, yet a thin side along the road touches a row of the
// rasteriser's blocks all the way to the horizon. The outer one faces away from every place the
// race camera reaches (kEyesLeast to kEyesMost); the inner one lies against a verge's outer side,
// below the verge's top. The camera is at least 0.8 m up and at most 16 m across the road from
// it, so a look at it drops at least 0.09 m over the verge's width: it passes through the verge's
// top or through its side towards the road, both drawn, before it gets there. Only at the world's
// far end, which the camera passes, could a look from beyond it slip under a verge's end: there
// (from `keepFrom` along the box on, when given) the sides stay.
std::shared_ptr<eng::Mesh> withoutLongSides(std::shared_ptr<eng::Mesh> mesh, float keepFrom) {
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const eng::Vertex* v[3] = {&mesh->vertices[mesh->indices[t]], &mesh->vertices[mesh->indices[t + 1]],
                                   &mesh->vertices[mesh->indices[t + 2]]};
        const bool side = std::abs(v[0]->normal.x) >= 0.5f;
        const bool atTheEnd = std::max({v[0]->position.z, v[1]->position.z, v[2]->position.z}) > keepFrom;
        if (!side || atTheEnd)
            kept.insert(kept.end(), mesh->indices.begin() + static_cast<long>(t), mesh->indices.begin() + static_cast<long>(t) + 3);
    }
    mesh->indices = std::move(kept);
    return mesh;
}

// A long box whose picture repeats `repeats` times along z: stripes painted on with one texture
// instead of hundreds of small boxes. The picture is one row, read along the box.
std::shared_ptr<eng::Mesh> strip(const std::string& name, glm::vec3 size, float repeats) {
    auto mesh = longBox(name, size);
    for (eng::Vertex& v : mesh->vertices)
        v.uv = {(v.position.z / size.z + 0.5f) * repeats, 0.5f};
    return mesh;
}

std::shared_ptr<eng::Material> striped(const std::string& name, std::initializer_list<glm::vec4> cells) {
    auto m = colour(name, kit::colour::kWhite);
    m->mainTexture = eng::Texture::solid(name, kit::colour::kWhite, static_cast<int>(cells.size()), 1);
    int i = 0;
    for (const glm::vec4& c : cells) {
        for (int k = 0; k < 4; ++k) m->mainTexture->rgba[static_cast<size_t>(i) * 4 + k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
        ++i;
    }
    return m;
}

void road(eng::Engine& engine) {
    const float length = kRoadEnd - kRoadStart;
    const float mid = 0.5f * (kRoadStart + kRoadEnd);
    auto& r = engine.CreateObject("Road");
    r.transform().setLocalPosition({kRoadCentre, -0.05f, mid});
    const int lengths = static_cast<int>(std::ceil(length / kRoadLength));
    const float l = kRoadLength;
    const auto asphalt = colour("Asphalt", kAsphalt);
    const auto tarmac = longBox("Road", {kRoadWidth, 0.1f, l});
    // Dashed lines between the three lanes, solid lines along the edges; all in the road's frame.
    const auto dashes = striped("LaneDashes", {kPaint, kPaint, kAsphalt, kAsphalt, kAsphalt});
    const auto dashed = strip("LaneMarking", {0.09f, 0.02f, l}, l / kDashEvery);
    const auto edge = longBox("EdgeLine", {0.1f, 0.02f, l});
    const auto paint = colour("LanePaint", kPaint);
    const float edgeAt = 0.5f * kRoadWidth - 0.2f;
    // Kerbs of red and white blocks.
    const auto kerb = strip("Kerb", {0.3f, 0.12f, l}, 0.5f * l / kKerbBlock);
    const auto blocks = striped("Kerb", {kKerbRed, kKerbWhite});
    const float kerbAt = 0.5f * kRoadWidth + 0.15f;
    for (int i = 0; i < lengths; ++i) {
        const float z = -0.5f * length + (static_cast<float>(i) + 0.5f) * l;
        prop(engine, &r, "Tarmac", {0.0f, 0.0f, z}, tarmac, asphalt);
        for (float x : kLaneMarks) prop(engine, &r, "LaneMarking", {x - kRoadCentre, 0.055f, z}, dashed, dashes);
        prop(engine, &r, "EdgeLineLeft", {-edgeAt, 0.055f, z}, edge, paint);
        prop(engine, &r, "EdgeLineRight", {edgeAt, 0.055f, z}, edge, paint);
        prop(engine, &r, "KerbLeft", {-kerbAt, 0.06f, z}, kerb, blocks);
        prop(engine, &r, "KerbRight", {kerbAt, 0.06f, z}, kerb, blocks);
    }
}

// The shapes of one climate, gathered once and placed many times.
struct Flora {
    std::vector<ModelPiece> tall;   // trees or cacti
    std::vector<ModelPiece> small;  // stones
    std::vector<ModelPiece> hill;   // low hills beside the road
    std::vector<ModelPiece> range;  // the far mountains or mesas
};



std::vector<ModelPiece> cactus(eng::Engine& engine) {
    const auto green = models::colourMaterial(engine, {0.30f, 0.58f, 0.30f, 1.0f});
    // Past a few dozen metres a cactus is a handful of pixels: fewer sides.
    constexpr float kFar = 40.0f;
    const auto trunk = eng::Mesh::withLod(eng::Mesh::cylinder("CactusTrunk", 0.28f, 2.8f, 10),
                                          eng::Mesh::cylinder("CactusTrunk", 0.28f, 2.8f, 6), kFar);
    const auto arm = eng::Mesh::withLod(eng::Mesh::cylinder("CactusArm", 0.18f, 1.0f, 8),
                                        eng::Mesh::cylinder("CactusArm", 0.18f, 1.0f, 5), kFar);
    const auto elbow = eng::Mesh::withLod(eng::Mesh::cylinder("CactusElbow", 0.18f, 0.6f, 8),
                                          eng::Mesh::cylinder("CactusElbow", 0.18f, 0.6f, 5), kFar);
    auto placed = [](glm::vec3 at, glm::vec3 degrees = glm::vec3(0.0f)) {
        return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(eng::Transform::quatFromEuler(degrees));
    };
    return {{trunk, green, placed({0.0f, 1.4f, 0.0f})},
            {arm, green, placed({0.5f, 1.9f, 0.0f}, {0.0f, 0.0f, 90.0f})},
            {elbow, green, placed({0.82f, 2.15f, 0.0f})},
            {arm, green, placed({-0.45f, 1.3f, 0.0f}, {0.0f, 0.0f, 90.0f})},
            {elbow, green, placed({-0.75f, 1.55f, 0.0f})}};
}

std::vector<ModelPiece> stone(eng::Engine& engine, const glm::vec4& c) {
    const auto m = models::colourMaterial(engine, c);
    return {{eng::Mesh::box("Stone", {1.3f, 0.8f, 1.0f}), m,
             glm::translate(glm::mat4(1.0f), {0.0f, 0.3f, 0.0f}) * glm::mat4_cast(eng::Transform::quatFromEuler({8.0f, 25.0f, 5.0f}))},
            {eng::Mesh::box("Stone", {0.7f, 0.5f, 0.6f}), m,
             glm::translate(glm::mat4(1.0f), {0.75f, 0.2f, 0.3f}) * glm::mat4_cast(eng::Transform::quatFromEuler({0.0f, -20.0f, 12.0f}))}};
}

Flora flora(eng::Engine& engine, const Climate& c, bool hot) {
    Flora f;
    f.tall = hot ? cactus(engine) : harvest(engine, models::tree(engine, nullptr, "PineTemplate", 1.0f, true));
    f.small = stone(engine, c.stone);
    f.hill = harvest(engine, models::hill(engine, nullptr, "HillTemplate", 1.0f, 1.0f, c.hill));
    f.range = harvest(engine, models::hill(engine, nullptr, "RangeTemplate", 1.0f, 1.0f, c.farHill));
    return f;
}

// Both sides of the road in one variant: ground, verges, a wall close to the road on each side,
// trees or cacti, stones, hills and far ranges. The long flat parts are one object each; the
// scattered ones are merged by stretch of road (see scatter).
void roadside(eng::Engine& engine, eng::GameObject& variant, const Climate& c, const Flora& flora, uint32_t seed, bool first,
              bool last) {
    const std::string tag = c.name;
    // The first piece reaches back behind the start, under the camera's first look at the grid.
    const float back = first ? kBehindStart : 0.0f;
    const float length = kPieceLength + back, middle = -0.5f * back;
    std::vector<Placement> verges, grounds, walls, tall, small, hills, far;
    Scatter rnd(seed);
    const bool hot = c.name == kHot.name;
    const int tallCount = hot ? 12 : 18;
    for (float side : {-1.0f, 1.0f}) {
        const float edge = kRoadCentre + side * (0.5f * kRoadWidth + 0.3f);
        verges.push_back({{edge + side * 0.5f * kVerge, -0.02f, middle}});
        grounds.push_back({{edge + side * (kVerge + 60.0f), -0.06f, middle}});
        walls.push_back({{kRoadCentre + side * (0.5f * kRoadWidth + 1.4f), 0.6f, 0.2f * kPieceLength}});
        for (int i = 0; i < tallCount; ++i) {
            const float z = -0.5f * kPieceLength + (i + rnd.next(0.1f, 0.9f)) * kPieceLength / tallCount;
            // Close ones are kept off the prop riders' path on the left.
            const float out = rnd.next(0.0f, 1.0f) < 0.4f ? rnd.next(7.0f, 12.0f) : rnd.next(12.0f, 40.0f);
            const float s = rnd.next(0.8f, 1.5f);
            tall.push_back({{edge + side * out, 0.0f, z}, rnd.next(0.0f, 360.0f), glm::vec3(s)});
        }
        for (int i = 0; i < 10; ++i) {
            const float z = -0.5f * kPieceLength + (i + rnd.next(0.0f, 1.0f)) * kPieceLength / 10;
            const float s = rnd.next(0.6f, 1.4f);
            small.push_back({{edge + side * rnd.next(kVerge + 1.5f, 25.0f), 0.0f, z}, rnd.next(0.0f, 360.0f), glm::vec3(s)});
        }
        for (int i = 0; i < 4; ++i) {
            const float z = -0.5f * kPieceLength + (i + rnd.next(0.0f, 1.0f)) * kPieceLength / 4;
            const float r = rnd.next(14.0f, 26.0f);
            hills.push_back({{edge + side * rnd.next(45.0f, 75.0f), 0.0f, z}, 0.0f, {r, rnd.next(4.0f, 9.0f), r * 0.8f}});
            const float fr = rnd.next(45.0f, 80.0f);
            far.push_back({{edge + side * rnd.next(140.0f, 200.0f), -2.0f, z + 60.0f}, 0.0f,
                           {fr, hot ? rnd.next(18.0f, 30.0f) : rnd.next(35.0f, 60.0f), fr * 0.7f}});
        }
    }
    const glm::mat4 frame = variant.transform().localToWorldMatrix();
    prop(engine, &variant, "Verges", {}, unseenFacesOut(merge("Verges", *longBox("Verge", {kVerge, 0.06f, length}), verges), frame),
         colour(tag + "Verge", c.verge));
    prop(engine, &variant, "Ground", {},
         unseenFacesOut(merge("Ground", *withoutLongSides(longBox("Ground", {120.0f, 0.1f, length}),
                                                           last ? 0.5f * length - kFogLength : std::numeric_limits<float>::max()), grounds), frame),
         colour(tag + "Ground", c.ground));
    scatter(engine, &variant, "Plants", flora.tall, tall);
    scatter(engine, &variant, "Stones", flora.small, small);
    scatter(engine, &variant, "Hills", flora.hill, hills);
    scatter(engine, &variant, "Ranges", flora.range, far);

    // A wall close to the road on each side, the kind of thing the camera must not end up behind:
    // drawn as one, each with a body of its own for the camera's line of sight.
    const glm::vec3 wall{0.6f, 1.2f, 14.0f};
    prop(engine, &variant, "Walls", {}, unseenFacesOut(merge("Walls", *eng::Mesh::box("Wall", wall), walls), frame),
         colour(tag + "Wall", c.wall));
    for (size_t i = 0; i < walls.size(); ++i) {
        auto& body = engine.CreateObject(i == 0 ? "WallLeft" : "WallRight", &variant);
        body.transform().setLocalPosition(walls[i].at);
        body.setLayer(kSceneryLayer);
        body.AddComponent<eng::BoxCollider>().size = wall;
    }
}

void clouds(eng::Engine& engine, eng::GameObject& variant, uint32_t seed, int count) {
    auto& template_ = models::cloud(engine, nullptr, "CloudTemplate", 1.0f);
    std::vector<ModelPiece> puff = harvest(engine, template_);
    // Seen from below, a cloud's underside would be in shadow: brighter than white, it stays light.
    const auto bright = colour("CloudWhite", {4.6f, 4.6f, 4.7f, 1.0f});
    for (ModelPiece& p : puff) p.material = bright;
    Scatter rnd(seed);
    std::vector<Placement> at;
    for (int i = 0; i < count; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float s = rnd.next(3.0f, 6.0f);
        at.push_back({{kRoadCentre + side * rnd.next(30.0f, 160.0f), rnd.next(45.0f, 80.0f),
                       -0.5f * kPieceLength + (i + rnd.next(0.0f, 1.0f)) * kPieceLength / count},
                      rnd.next(0.0f, 360.0f), {s, s * 0.7f, s}});
    }
    scatter(engine, &variant, "Clouds", puff, at);
}

// Child 0 is the hot variant and child 1 the cold one: the race controller hides child 0 under the
// cold sky of levels 1 to 5 and child 1 under the hot sky of levels 6 to 10.
// `last`: the piece at the world's far end.
eng::GameObject& track(eng::Engine& engine, int index, bool last, const Flora& hotFlora, const Flora& coldFlora) {
    auto& piece = engine.CreateObject("track" + std::to_string(index + 1));
    piece.transform().setPosition({0.0f, 0.0f, (static_cast<float>(index) + 0.5f) * kPieceLength});
    auto& hot = engine.CreateObject("Hot", &piece);
    auto& cold = engine.CreateObject("Cold", &piece);
    const auto seed = static_cast<uint32_t>(index * 4);
    roadside(engine, hot, kHot, hotFlora, seed + 100, index == 0, last);
    roadside(engine, cold, kCold, coldFlora, seed + 200, index == 0, last);
    clouds(engine, hot, static_cast<uint32_t>(index) + 300, 2);
    clouds(engine, cold, static_cast<uint32_t>(index) + 400, 4);
    return piece;
}

// Crowd barriers along both sides of the road, `from` to `to` along z in the parent's frame, which
// the race may move up to `drift` metres along the road.
void barriers(eng::Engine& engine, eng::GameObject& parent, float x, float from, float to, float drift) {
    auto& one = models::hurdle(engine, nullptr, "BarrierTemplate", 2.0f);
    const std::vector<ModelPiece> pieces = harvest(engine, one);
    const float at = 0.5f * kRoadWidth + 0.75f;
    std::vector<Placement> places;
    for (float z = from; z < to; z += 2.3f)
        for (float side : {-1.0f, 1.0f}) places.push_back({{x + side * at, 0.0f, z}, 90.0f});
    scatter(engine, &parent, "Barriers", pieces, places, drift);
}

// Lights the gate's lamps as the start lights on the screen light up: red, then amber, then green
// alone once the race is on.
void followScreenLights(eng::GameObject& gateLights, std::array<eng::Ref<eng::GameObject>, 3> screen) {
    auto& player = gateLights.AddComponent<eng::Animation>();
    player.AddClip({"follow", 1.0f,
                    [screen](eng::GameObject& lights, float) {
                        const bool go = screen[2] && screen[2]->activeSelf();
                        for (int i = 0; i < 3; ++i) {
                            eng::GameObject* lamp = lights.findChild("Lamp" + std::to_string(i + 1));
                            const bool on = screen[static_cast<size_t>(i)] && screen[static_cast<size_t>(i)]->activeSelf();
                            if (lamp) models::setLampLit(*lamp, go ? i == 2 : on);
                        }
                    },
                    eng::WrapMode::Loop});
    player.setDefaultClip("follow");
}

eng::GameObject& startGate(eng::Engine& engine) {
    auto& start = engine.CreateObject("StartGate");
    // Across the road just past the grid: the field rides under it as the race opens.
    start.transform().setPosition({kRoadCentre, 0.0f, 14.0f});
    const float width = kRoadWidth + 1.4f;
    const models::BannerParts arch = models::finishBanner(engine, &start, "StartArch", "START", width);
    for (eng::GameObject* post : {arch.leftPost, arch.rightPost}) {
        post->setLayer(kSceneryLayer);
        auto& box = post->AddComponent<eng::BoxCollider>();
        box.size = {0.3f, 4.4f, 0.3f};
        box.center = {0.0f, 2.2f, 0.0f};
    }
    auto& lights = *models::startLights(engine, &start, "StartLights").root;
    lights.transform().setLocalPosition({0.5f * width + 0.7f, 0.0f, -1.0f});
    barriers(engine, start, 0.0f, -8.0f, 22.0f, 0.0f);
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
    checks->mainTexture = eng::Texture::checker("FinishChecks", kit::colour::kInk, kit::colour::kWhite, 24, 2);
    bar.transform().setLocalPosition({kRoadCentre - kFinishPlace.x, 0.03f - kFinishPlace.y, 0.0f});
    bar.AddComponent<eng::MeshRenderer>(eng::Mesh::box("FinishLineBar", {kRoadWidth, 0.04f, 0.8f}), checks);
    // Tall enough to meet every rival's box, thin enough to stay on the line.
    bar.AddComponent<eng::BoxCollider>().size = {kRoadWidth, 0.5f, 0.3f};

    auto& arch = engine.CreateObject("FinishArch", &line);
    arch.transform().setLocalPosition({kRoadCentre - kFinishPlace.x, -kFinishPlace.y, 0.0f});
    const models::BannerParts banner = models::finishBanner(engine, &arch, "FinishBanner", "FINISH", kRoadWidth + 1.4f);
    for (eng::GameObject* post : {banner.leftPost, banner.rightPost}) {
        post->setLayer(kSceneryLayer);
        auto& box = post->AddComponent<eng::BoxCollider>();
        box.size = {0.3f, 4.4f, 0.3f};
        box.center = {0.0f, 2.2f, 0.0f};
    }
    // The race controller puts the finish 500 to 1400 along the road, by level.
    barriers(engine, arch, 0.0f, -22.0f, 20.0f, kLongestFinish - kFinishPlace.z);
    return line;
}

}  // namespace

World buildWorld(eng::Engine& engine) {
    World w;
    road(engine);
    const Flora cold = flora(engine, kCold, false), hot = flora(engine, kHot, true);
    for (size_t i = 0; i < w.tracks.size(); ++i)
        w.tracks[i] = &track(engine, static_cast<int>(i), i + 1 == w.tracks.size(), hot, cold);
    w.startGate = &startGate(engine);
    w.finishLine = &finishLine(engine);

    // Distinct skies: a pale winter blue over the snow, a hazy orange over the desert. The far
    // scenery fades into the haze at the sky's horizon, whichever sky the level shows.
    w.coldSky = colour("ColdSky", {0.42f, 0.64f, 0.92f, 1.0f});
    w.hotSky = colour("HotSky", {0.96f, 0.56f, 0.26f, 1.0f});
    eng::RenderSettings& look = eng::renderSettings(engine);
    look.fog = true;
    look.fogFromSky = true;
    look.fogDensity = kFogDensity;

    w.music = &engine.CreateObject("BgMusic");
    auto& music = w.music->AddComponent<eng::AudioSource>();
    music.clip = sound(engine, "music_race");
    music.loop = true;
    music.volume = 0.6f;
    return w;
}

void linkStartLights(const World& world, eng::GameObject& screenLights) {
    if (!world.startGate) return;
    eng::GameObject* lights = world.startGate->findChild("StartLights");
    if (!lights || screenLights.transform().childCount() < 4) return;
    followScreenLights(*lights, {eng::Ref<eng::GameObject>(screenLights.child(1)), eng::Ref<eng::GameObject>(screenLights.child(2)),
                                 eng::Ref<eng::GameObject>(screenLights.child(3))});
}

std::vector<ModelPiece> harvest(eng::Engine& engine, eng::GameObject& model) {
    std::vector<ModelPiece> out;
    const glm::mat4 toModel = glm::inverse(model.transform().localToWorldMatrix());
    std::vector<eng::GameObject*> todo{&model};
    while (!todo.empty()) {
        eng::GameObject* o = todo.back();
        todo.pop_back();
        if (auto* r = o->GetComponent<eng::MeshRenderer>(); r && r->mesh && r->material)
            out.push_back({r->mesh, r->material, toModel * o->transform().localToWorldMatrix()});
        for (eng::Transform* child : o->transform().children()) todo.push_back(&child->gameObject());
    }
    engine.Destroy(model);
    return out;
}

std::shared_ptr<eng::Mesh> merge(const std::string& name, const eng::Mesh& one, const std::vector<Placement>& at,
                                 const glm::mat4& local) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    mesh->vertices.reserve(one.vertices.size() * at.size());
    mesh->indices.reserve(one.indices.size() * at.size());
    for (const Placement& p : at) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), p.at) *
                            glm::mat4_cast(eng::Transform::quatFromEuler({0.0f, p.yaw, 0.0f})) *
                            glm::scale(glm::mat4(1.0f), p.scale) * local;
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (eng::Vertex v : one.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normals * v.normal);
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : one.indices) mesh->indices.push_back(base + i);
    }
    mesh->recalculateBounds();
    return mesh;
}

void scatter(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const std::vector<ModelPiece>& pieces,
             const std::vector<Placement>& at, float drift) {
    if (at.empty()) return;
    const glm::mat4 frame = parent ? parent->transform().localToWorldMatrix() : glm::mat4(1.0f);
    // One object per stretch of road and material: the pieces that share it are merged too. A
    // stretch out of view or lost in the haze is left out whole; a few more calls cost less than
    // the triangles of a whole piece of road behind the camera or beyond the fog.
    std::vector<std::shared_ptr<eng::Material>> materials;
    for (const ModelPiece& p : pieces)
        if (std::find(materials.begin(), materials.end(), p.material) == materials.end()) materials.push_back(p.material);
    std::vector<std::pair<int, std::vector<Placement>>> stretches;
    for (const Placement& p : at) {
        const int stretch = static_cast<int>(std::floor(p.at.z / kStretch));
        auto it = std::find_if(stretches.begin(), stretches.end(), [&](const auto& s) { return s.first == stretch; });
        if (it == stretches.end()) it = stretches.insert(stretches.end(), {stretch, {}});
        it->second.push_back(p);
    }
    for (const auto& [stretch, places] : stretches) {
        for (size_t k = 0; k < materials.size(); ++k) {
            // The stretch as its pieces look further away too: each lighter level once all of the
            // stretch is further off than the furthest any piece keeps the level before.
            std::shared_ptr<eng::Mesh> mesh, last;
            for (int level = 0; level < kLighterLevels; ++level) {
                auto one = std::make_shared<eng::Mesh>();
                one->name = name;
                bool lighter = level == 0;
                float from = 0.0f;
                for (const ModelPiece& p : pieces) {
                    if (p.material != materials[k]) continue;
                    const eng::Mesh* piece = p.mesh.get();
                    for (int step = 0; step < level && piece->lod; ++step) {
                        if (step == level - 1) {
                            lighter = true;
                            from = std::max(from, piece->lodDistance);
                        }
                        piece = piece->lod.get();
                    }
                    const auto part = merge(name, *piece, places, p.local);
                    const auto base = static_cast<uint32_t>(one->vertices.size());
                    one->vertices.insert(one->vertices.end(), part->vertices.begin(), part->vertices.end());
                    for (uint32_t i : part->indices) one->indices.push_back(base + i);
                }
                if (!lighter) break;
                // Kept for the whole race: no room left over from growing it piece by piece.
                one->vertices.shrink_to_fit();
                one->indices.shrink_to_fit();
                one->recalculateBounds();
                if (last) eng::Mesh::withLod(last, one, from);
                else mesh = one;
                last = one;
            }
            prop(engine, parent, materials.size() == 1 ? name : name + std::to_string(k + 1), {},
                 unseenFacesOut(mesh, frame, drift), materials[k]);
        }
    }
}

std::shared_ptr<eng::Mesh> unseenFacesOut(std::shared_ptr<eng::Mesh> mesh, const glm::mat4& meshToWorld, float drift) {
    // The eyes' box in the mesh's frame: its eight corners carried over span all of it.
    const glm::mat4 toMesh = glm::inverse(meshToWorld);
    std::vector<glm::vec3> eyes = eng::Mesh::corners({kEyesLeast - glm::vec3(0.0f, 0.0f, drift), kEyesMost + glm::vec3(0.0f, 0.0f, drift)});
    for (glm::vec3& e : eyes) e = glm::vec3(toMesh * glm::vec4(e, 1.0f));
    // A few steps at most, as Mesh::levelFor walks the stand-ins.
    eng::Mesh* level = mesh.get();
    for (int k = 0; k < 4 && level; ++k, level = level->lod.get()) level->dropFacesTurnedFrom(eyes);
    return mesh;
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
