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
#include "scenes/GameplayParts.h"
#include "scenes/GameplayRoadWorldParts.h"
#include "scenes/Models.h"
#include "scenes/SoundBank.h"

namespace scenes::roadworld {

namespace {

enum class Vehicle { SportsCar, Van, Bus };

// The names the wheels' spin rate goes by, and the kit's shape for each.
struct VehicleType {
    const char* name;
    models::VehicleKind kind;
};
const VehicleType kTypes[] = {
    {"sportsCar", models::VehicleKind::Car},
    {"Van", models::VehicleKind::Van},
    {"Bus", models::VehicleKind::Bus},
};
// Paints taken in turn, per kind, so that the same kind does not come twice in one colour.
const glm::vec4 kCarPaints[] = {{0.86f, 0.12f, 0.10f, 1.0f}, {0.12f, 0.36f, 0.85f, 1.0f}, {0.12f, 0.55f, 0.30f, 1.0f},
                                {0.92f, 0.92f, 0.94f, 1.0f}, {0.10f, 0.10f, 0.12f, 1.0f}};
const glm::vec4 kVanPaints[] = {{0.94f, 0.94f, 0.95f, 1.0f}, {0.45f, 0.70f, 0.92f, 1.0f}, {0.95f, 0.55f, 0.12f, 1.0f}};
const glm::vec4 kBusPaints[] = {{0.98f, 0.76f, 0.10f, 1.0f}, {0.78f, 0.14f, 0.16f, 1.0f}};

glm::vec4 paintFor(Vehicle kind, int nth) {
    switch (kind) {
    case Vehicle::SportsCar: return kCarPaints[nth % std::size(kCarPaints)];
    case Vehicle::Van: return kVanPaints[nth % std::size(kVanPaints)];
    case Vehicle::Bus: break;
    }
    return kBusPaints[nth % std::size(kBusPaints)];
}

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
// Prop riders farther than this from the player are left as they are: too far to see pedalling.
constexpr float kPoseRange = 60.0f;

// A vehicle standing on the road at `at`, facing +z: a hurdle for the rider, with spinning wheels.
eng::GameObject& vehicle(eng::Engine& engine, Vehicle kind, glm::vec3 at, int nth) {
    const VehicleType& type = kTypes[static_cast<int>(kind)];
    const models::VehicleParts parts = models::vehicle(engine, nullptr, type.kind, paintFor(kind, nth), type.name);
    eng::GameObject& car = *parts.root;
    car.setTag("Hurdle");
    car.transform().setPosition(at);
    triggerVolume(car, models::vehicleSize(type.kind));
    auto& tires = car.AddComponent<game::moveTires>();
    tires.tire1 = *parts.frontAxle;
    tires.tire2 = *parts.rearAxle;
    return car;
}

// A cyclist of the side path: a rider of the model kit, pedalling while the player is near.
void propCyclist(eng::Engine& engine, eng::GameObject& group, eng::GameObject& rider, glm::vec3 at, int look,
                 const gameplay::LightWheel& wheels) {
    auto& root = *models::riderOnBicycle(engine, &group, models::rivalLook(look), "PropRider").root;
    gameplay::useLightWheels(root, wheels);
    root.transform().setLocalPosition(at);
    auto& pedal = root.AddComponent<eng::Animation>();
    eng::Ref<eng::GameObject> seenBy(rider);
    pedal.AddClip({"ride", 1.0f,
                   [seenBy, at, pose = models::keptRiderPose(models::clip::kRide)](eng::GameObject& o, float t) {
                       const eng::GameObject* p = seenBy.get();
                       if (p && std::abs(p->transform().position().z - o.transform().position().z) > kPoseRange) return;
                       pose(o, t);
                       // The kit's clip lifts and rolls the model; keep it on its place in the group.
                       o.transform().setLocalPosition(o.transform().localPosition() + at);
                   },
                   eng::WrapMode::Loop});
    pedal.setDefaultClip("ride");
}

}  // namespace

void buildTraffic(eng::Engine& engine, eng::GameObject& rider) {
    int k = 0;
    for (float z = kTrafficFrom; z < kLongestRace + kTrafficEvery; z += kTrafficEvery, ++k) {
        const TrafficPlace& p = kTrafficPattern[k % std::size(kTrafficPattern)];
        vehicle(engine, p.kind, {p.x, 0.0f, z}, k / static_cast<int>(std::size(kTrafficPattern)))
            .AddComponent<game::cycleMove>()
            .speed = p.speed;
    }
    const auto horn = sound(engine, "hurdle");
    for (const HurdlePlace& h : kHurdles) {
        auto& car = vehicle(engine, h.kind, {h.x, 0.0f, h.z}, 3 + static_cast<int>(&h - kHurdles));
        car.AddComponent<eng::AudioSource>().clip = horn;
        car.AddComponent<game::CanvasMove>().Player = rider;
    }
}

void buildRoadside(eng::Engine& engine, eng::GameObject& rider) {
    for (float z = kSignsFrom; z < kLongestRace; z += kSignsEvery) {
        const models::SignParts sign =
            models::sign(engine, nullptr, "RoadSign", std::to_string(static_cast<int>(z)) + " m", {0.10f, 0.45f, 0.22f, 1.0f});
        sign.root->transform().setPosition({kSignX, 0.0f, z});
        sign.root->AddComponent<game::CanvasMove>().Player = rider;
    }

    // A panel that rides along ahead of the rider, naming the level.
    auto& panel = engine.CreateObject("CanvasWorld");
    panel.transform().setPosition({-8.9f, 3.6f, 25.0f});
    panel.AddComponent<game::CanvasMove>().Player = rider;
    auto& back = shape(engine, &panel, "Panel", {}, eng::Mesh::box("WorldPanel", {2.4f, 0.7f, 0.05f}),
                       paint("WorldPanel", {0.1f, 0.16f, 0.32f, 0.9f}));
    const int level = game::prefs(engine).GetInt("EnvNumber");
    auto& words = engine.CreateObject("Words", &back);
    words.transform().setLocalPosition({0.0f, 0.0f, -0.04f});
    auto& text = words.AddComponent<eng::TextMesh>();
    text.text = "LEVEL " + std::to_string(level < 1 ? 1 : level);
    text.characterSize = 0.45f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    const gameplay::LightWheel wheels = gameplay::lightWheel();
    int n = 0;
    for (float z = kPropsFrom; z < kLongestRace; z += kPropsEvery, ++n) {
        auto& group = engine.CreateObject("PropBikes " + std::to_string(n + 1));
        group.transform().setPosition({kPropPathX, 0.0f, z});
        auto& body = group.AddComponent<eng::BoxCollider>();
        body.size = {1.0f, 1.8f, 5.0f};
        body.center = {0.0f, 0.9f, 0.0f};
        group.AddComponent<eng::Rigidbody>();
        group.AddComponent<game::bikeMovement>().Bikes = {group};
        propCyclist(engine, group, rider, {0.25f, 0.0f, 1.5f}, 2 * n, wheels);
        propCyclist(engine, group, rider, {-0.25f, 0.0f, -1.5f}, 2 * n + 1, wheels);

        auto& stop = engine.CreateObject("Trigger");
        stop.transform().setPosition({kPropPathX, 0.0f, z + kPropRun});
        auto& wall = stop.AddComponent<eng::BoxCollider>();
        wall.size = {1.2f, 2.0f, 0.5f};
        wall.center = {0.0f, 1.0f, 0.0f};
    }
}

}  // namespace scenes::roadworld
