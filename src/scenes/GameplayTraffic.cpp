// Traffic and the roadside: cars, vans and buses that crawl ahead in their lanes and come back every
// ten seconds, two slow vehicles that run with the rider as moving hurdles and sound their horn as
// it goes by, the distance signs, the world-space panel, and groups of prop cyclists on the side path.
#include <cmath>
#include <iterator>
#include <string>

#include "game/scenery/CanvasMove.h"
#include "game/scenery/bikeMovement.h"
#include "game/scenery/cycleMove.h"
#include "game/scenery/moveTires.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextMesh.h"
#include "scenes/GameplayRoadWorldParts.h"
#include "scenes/SoundBank.h"

namespace scenes::roadworld {

namespace {

enum class Vehicle { SportsCar, Van, Bus };

struct VehicleLook {
    const char* name;  // the wheels' spin rate goes by it
    glm::vec3 size;    // overall, the hurdle volume
    float bodyFrom;    // height of the body's underside
    float wheel;       // wheel radius
    glm::vec4 colour;
};
const VehicleLook kLooks[] = {
    {"sportsCar", {1.3f, 1.05f, 2.8f}, 0.22f, 0.28f, {0.85f, 0.12f, 0.1f, 1.0f}},
    {"Van", {1.45f, 1.8f, 3.4f}, 0.3f, 0.32f, {0.92f, 0.93f, 0.95f, 1.0f}},
    {"Bus", {1.55f, 2.45f, 6.5f}, 0.35f, 0.38f, {0.98f, 0.75f, 0.1f, 1.0f}},
};
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kGlass{0.16f, 0.22f, 0.3f, 1.0f};

// Traffic along the whole race: a vehicle every 90 from z 70, each in its lane, crawling on for
// 7 s and then 10 s at a time before it comes back to its place. Crawling keeps it within sight of
// its place, so a rider coming up to it has moved out of its lane before it comes back there.
struct TrafficPlace {
    Vehicle kind;
    float x;
    float speed;
};
// Traffic keeps to the outer lanes, so that with a moving hurdle at the other edge the middle of
// the road stays open.
const TrafficPlace kTrafficPattern[] = {
    {Vehicle::SportsCar, -13.0f, 1.5f}, {Vehicle::Van, -11.0f, 1.0f},       {Vehicle::Bus, -13.0f, 0.8f},
    {Vehicle::Van, -13.0f, 1.2f},       {Vehicle::SportsCar, -11.0f, 1.6f}, {Vehicle::Bus, -11.0f, 0.8f},
};
constexpr float kTrafficFrom = 70.0f;
constexpr float kTrafficEvery = 90.0f;

// The moving hurdles start just ahead of the rivals' grid, so the countdown's run leaves them inside
// the 55 at which they would be brought back. Running side by side for good, they keep to the edges
// of the road and leave the middle open.
struct HurdlePlace {
    Vehicle kind;
    float x;
    float z;
};
constexpr HurdlePlace kHurdles[] = {{Vehicle::Van, -10.7f, 16.0f}, {Vehicle::SportsCar, -13.6f, 18.0f}};

// Distance signs on the right every 100, off the lamps and the finish lines.
constexpr float kSignsFrom = 60.0f;
constexpr float kSignsEvery = 100.0f;
// Prop cyclists: a group every 200, riding 70 along the side path before they start over.
constexpr float kPropsFrom = 40.0f;
constexpr float kPropsEvery = 200.0f;
constexpr float kPropRun = 70.0f;

// Two wheels on an axle: the axle turns about its own x, so the hub bars show the spin.
std::shared_ptr<eng::Mesh> axleMesh(const VehicleLook& v) {
    const auto tyre = eng::Mesh::cylinder("Tyre", v.wheel, 0.22f, 14);
    const auto hub = eng::Mesh::box("Hub", {0.26f, 0.06f, 1.5f * v.wheel});
    const float side = 0.5f * v.size.x - 0.08f;
    return merged(std::string(v.name) + "Axle", {{tyre, {-side, 0, 0}, {0, 0, 90}},
                                                 {tyre, {side, 0, 0}, {0, 0, 90}},
                                                 {hub, {-side, 0, 0}},
                                                 {hub, {side, 0, 0}}});
}

std::shared_ptr<eng::Mesh> bodyMesh(const VehicleLook& v, Vehicle kind) {
    const float w = v.size.x, l = v.size.z;
    if (kind == Vehicle::SportsCar) {
        const float h = 0.45f;
        return merged("SportsCarBody", {{eng::Mesh::box("Hull", {w, h, l}), {0, v.bodyFrom + 0.5f * h, 0}},
                                        {eng::Mesh::box("Cabin", {w - 0.2f, 0.36f, 1.3f}), {0, v.bodyFrom + h + 0.18f, -0.2f}},
                                        {eng::Mesh::box("Spoiler", {w, 0.05f, 0.3f}), {0, v.bodyFrom + h + 0.12f, -0.5f * l + 0.15f}}});
    }
    const float h = v.size.y - v.bodyFrom;
    return merged(std::string(v.name) + "Body", {{eng::Mesh::box("Hull", {w, h, l}), {0, v.bodyFrom + 0.5f * h, 0}}});
}

std::shared_ptr<eng::Mesh> glassMesh(const VehicleLook& v, Vehicle kind) {
    const float w = v.size.x, l = v.size.z;
    if (kind == Vehicle::SportsCar)
        return merged("SportsCarGlass", {{eng::Mesh::box("Screen", {w - 0.24f, 0.28f, 0.04f}), {0, 0.86f, 0.46f}}});
    const float top = v.size.y - 0.35f;
    // A windscreen in front and a band of windows along both sides.
    return merged(std::string(v.name) + "Glass", {{eng::Mesh::box("Screen", {w - 0.2f, 0.5f, 0.04f}), {0, top, 0.5f * l + 0.01f}},
                                                  {eng::Mesh::box("Windows", {w + 0.02f, 0.42f, l - 1.0f}), {0, top, -0.2f}}});
}

// A vehicle standing on the road at `at`, facing +z: a hurdle for the rider, with spinning wheels.
eng::GameObject& vehicle(eng::Engine& engine, Vehicle kind, glm::vec3 at) {
    const VehicleLook& v = kLooks[static_cast<int>(kind)];
    auto& car = engine.CreateObject(v.name);
    car.setTag("Hurdle");
    car.transform().setPosition(at);
    car.AddComponent<eng::MeshRenderer>(bodyMesh(v, kind), paint(v.name, v.colour));
    triggerVolume(car, v.size);
    shape(engine, &car, "Glass", {}, glassMesh(v, kind), paint("Glass", kGlass));
    const auto axle = axleMesh(v);
    const auto tyre = paint("Tyre", kTyre);
    const float reach = 0.5f * v.size.z - v.wheel - 0.2f;
    auto& front = shape(engine, &car, "FrontAxle", {0.0f, v.wheel, reach}, axle, tyre);
    auto& back = shape(engine, &car, "RearAxle", {0.0f, v.wheel, -reach}, axle, tyre);
    auto& tires = car.AddComponent<game::moveTires>();
    tires.tire1 = front;
    tires.tire2 = back;
    return car;
}

eng::TextMesh& words(eng::Engine& engine, eng::GameObject& parent, const std::string& text, glm::vec3 at, float size) {
    auto& o = engine.CreateObject("Words", &parent);
    o.transform().setLocalPosition(at);
    auto& t = o.AddComponent<eng::TextMesh>();
    t.text = text;
    t.characterSize = size;
    t.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return t;
}

// A cyclist of the side path: the bicycle, and its rider bobbing as it pedals.
void propCyclist(eng::Engine& engine, eng::GameObject& group, glm::vec3 at, const glm::vec4& jersey) {
    const auto wheel = eng::Mesh::cylinder("PropWheel", 0.34f, 0.05f, 12);
    const auto bar = eng::Mesh::box("PropTube", {0.05f, 0.05f, 0.9f});
    auto& bike = shape(engine, &group, "PropBike", at,
                       merged("PropBike", {{wheel, {0, 0.34f, 0.55f}, {0, 0, 90}},
                                           {wheel, {0, 0.34f, -0.55f}, {0, 0, 90}},
                                           {bar, {0, 0.7f, 0.0f}},
                                           {eng::Mesh::box("PropFork", {0.05f, 0.6f, 0.05f}), {0, 0.65f, 0.5f}},
                                           {eng::Mesh::box("PropBar", {0.5f, 0.04f, 0.04f}), {0, 0.98f, 0.45f}}}),
                       paint("PropBike", {0.15f, 0.15f, 0.18f, 1.0f}));
    auto& body = shape(engine, &bike, "PropRider", {0.0f, 0.0f, 0.0f},
                       merged("PropRider", {{eng::Mesh::box("Torso", {0.34f, 0.5f, 0.24f}), {0, 1.15f, -0.1f}, {25, 0, 0}},
                                            {eng::Mesh::box("Head", {0.22f, 0.24f, 0.24f}), {0, 1.52f, 0.04f}},
                                            {eng::Mesh::box("Legs", {0.3f, 0.55f, 0.14f}), {0, 0.62f, -0.12f}}}),
                       paint("PropJersey", jersey));
    auto& pedal = body.AddComponent<eng::Animation>();
    pedal.AddClip({"ride", 0.6f,
                   [](eng::GameObject& o, float t) {
                       o.transform().setLocalPosition({0.0f, 0.03f * std::abs(std::sin(6.2831853f * t / 0.6f)), 0.0f});
                   },
                   eng::WrapMode::Loop});
    pedal.setDefaultClip("ride");
}

}  // namespace

void buildTraffic(eng::Engine& engine, eng::GameObject& rider) {
    int k = 0;
    for (float z = kTrafficFrom; z < kLongestRace + kTrafficEvery; z += kTrafficEvery, ++k) {
        const TrafficPlace& p = kTrafficPattern[k % std::size(kTrafficPattern)];
        vehicle(engine, p.kind, {p.x, 0.0f, z}).AddComponent<game::cycleMove>().speed = p.speed;
    }
    const auto horn = sound(engine, "hurdle");
    for (const HurdlePlace& h : kHurdles) {
        auto& car = vehicle(engine, h.kind, {h.x, 0.0f, h.z});
        car.AddComponent<eng::AudioSource>().clip = horn;
        car.AddComponent<game::CanvasMove>().Player = rider;
    }
}

void buildRoadside(eng::Engine& engine, eng::GameObject& rider) {
    const auto post = eng::Mesh::box("SignPost", {0.1f, 2.2f, 0.1f});
    const auto board = eng::Mesh::box("SignBoard", {1.0f, 0.55f, 0.06f});
    const auto grey = paint("SignPost", {0.5f, 0.52f, 0.55f, 1.0f});
    const auto green = paint("SignBoard", {0.1f, 0.45f, 0.22f, 1.0f});
    for (float z = kSignsFrom; z < kLongestRace; z += kSignsEvery) {
        auto& sign = shape(engine, nullptr, "RoadSign", {kSignX, 1.1f, z}, post, grey);
        sign.AddComponent<game::CanvasMove>().Player = rider;
        auto& face = shape(engine, &sign, "Board", {0.0f, 0.9f, -0.08f}, board, green);
        words(engine, face, std::to_string(static_cast<int>(z)) + " m", {0.0f, 0.0f, -0.04f}, 0.3f);
    }

    // A panel that rides along ahead of the rider, naming the level.
    auto& panel = engine.CreateObject("CanvasWorld");
    panel.transform().setPosition({-10.4f, 3.4f, 25.0f});
    panel.AddComponent<game::CanvasMove>().Player = rider;
    auto& back = shape(engine, &panel, "Panel", {}, eng::Mesh::box("WorldPanel", {2.6f, 0.7f, 0.05f}),
                       paint("WorldPanel", {0.1f, 0.16f, 0.32f, 0.85f}));
    const int level = game::prefs(engine).GetInt("EnvNumber");
    words(engine, back, "LEVEL " + std::to_string(level < 1 ? 1 : level), {0.0f, 0.0f, -0.04f}, 0.45f);

    const glm::vec4 jerseys[] = {{0.2f, 0.7f, 0.35f, 1.0f}, {0.9f, 0.45f, 0.1f, 1.0f}, {0.5f, 0.3f, 0.8f, 1.0f}};
    int n = 0;
    for (float z = kPropsFrom; z < kLongestRace; z += kPropsEvery, ++n) {
        auto& group = engine.CreateObject("PropBikes " + std::to_string(n + 1));
        group.transform().setPosition({kPropPathX, 0.0f, z});
        auto& body = group.AddComponent<eng::BoxCollider>();
        body.size = {1.0f, 1.8f, 5.0f};
        body.center = {0.0f, 0.9f, 0.0f};
        group.AddComponent<eng::Rigidbody>();
        group.AddComponent<game::bikeMovement>().Bikes = {group};
        propCyclist(engine, group, {0.2f, 0.0f, 1.5f}, jerseys[n % 3]);
        propCyclist(engine, group, {-0.2f, 0.0f, -1.5f}, jerseys[(n + 1) % 3]);

        auto& stop = engine.CreateObject("Trigger");
        stop.transform().setPosition({kPropPathX, 0.0f, z + kPropRun});
        auto& wall = stop.AddComponent<eng::BoxCollider>();
        wall.size = {1.2f, 2.0f, 0.5f};
        wall.center = {0.0f, 1.0f, 0.0f};
    }
}

}  // namespace scenes::roadworld
