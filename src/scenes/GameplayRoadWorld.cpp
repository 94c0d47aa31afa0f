// The road world's entry, its mesh kit, the two road segments, and what the rider and the race
// camera carry: the segment leapfrog, the bicycle's spinning spokes, the flipping shadow, the shake.
#include "scenes/GameplayRoadWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "game/racecontrol/bikeselectionTrack.h"
#include "game/scenery/flipTexture.h"
#include "game/scenery/moveTires.h"
#include "game/tools/CameraShake.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayRoadWorldParts.h"

namespace scenes {

namespace roadworld {

std::shared_ptr<eng::Mesh> merged(const std::string& name, const std::vector<MeshPart>& parts) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        const glm::quat turn = eng::Transform::quatFromEuler(p.euler);
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (eng::Vertex v : p.mesh->vertices) {
            v.position = turn * v.position + p.offset;
            v.normal = turn * v.normal;
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : p.mesh->indices) mesh->indices.push_back(base + i);
    }
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<eng::Material> paint(const std::string& name, const glm::vec4& colour) {
    auto m = std::make_shared<eng::Material>();
    m->name = name;
    m->color = colour;
    return m;
}

eng::GameObject& shape(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                       std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    auto& o = engine.CreateObject(name, parent);
    o.transform().setLocalPosition(at);
    o.AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

void triggerVolume(eng::GameObject& object, glm::vec3 size) {
    auto& box = object.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = {0.0f, 0.5f * size.y, 0.0f};
}

void spin(eng::GameObject& object, float period, glm::vec3 tilt) {
    auto& player = object.AddComponent<eng::Animation>();
    player.AddClip({"spin", period,
                    [tilt, period](eng::GameObject& o, float t) {
                        o.transform().setLocalEulerAngles(tilt + glm::vec3(0.0f, 360.0f * t / period, 0.0f));
                    },
                    eng::WrapMode::Loop});
    player.setDefaultClip("spin");
    object.transform().setLocalEulerAngles(tilt);
}

namespace {

// Where the road segments go in "Gameplay": their x and y, and 150 between them. Their contents sit
// at the road's level, below the segment's own height.
constexpr glm::vec3 kSegmentPlace{-13.8f, 23.56f, 0.0f};
constexpr float kSegmentLength = 150.0f;
const glm::vec4 kLampPost{0.42f, 0.44f, 0.48f, 1.0f};
const glm::vec4 kLampLight{1.0f, 0.88f, 0.55f, 1.0f};

// Street lamps both sides, every 30 along the segment and across the joins, none on a finish line.
void streetLamps(eng::Engine& engine, eng::GameObject& segment) {
    const float ground = -kSegmentPlace.y;
    // Outside the kerbs and the barriers of the start and the finish.
    const float sides[2] = {-15.7f - kSegmentPlace.x, -8.3f - kSegmentPlace.x};
    const auto post = eng::Mesh::box("LampPost", {0.14f, 4.2f, 0.14f});
    const auto arm = eng::Mesh::box("LampArm", {0.9f, 0.08f, 0.08f});
    const auto head = eng::Mesh::box("LampHead", {0.36f, 0.12f, 0.22f});
    std::vector<MeshPart> posts, lights;
    for (float z : {-45.0f, -15.0f, 15.0f, 45.0f, 75.0f})
        for (int s = 0; s < 2; ++s) {
            const float toRoad = s == 0 ? 1.0f : -1.0f;
            const glm::vec3 foot{sides[s], 0.0f, z};
            posts.push_back({post, foot + glm::vec3(0.0f, 2.1f, 0.0f)});
            posts.push_back({arm, foot + glm::vec3(toRoad * 0.4f, 4.15f, 0.0f)});
            lights.push_back({head, foot + glm::vec3(toRoad * 0.8f, 4.05f, 0.0f)});
        }
    // The segments leapfrog along the whole road: the lamps may stand anywhere on it.
    const glm::mat4 frame = glm::translate(segment.transform().localToWorldMatrix(), glm::vec3(0.0f, ground, 0.0f));
    const float drift = kLongestRace + kSegmentLength;
    shape(engine, &segment, "StreetLamps", {0.0f, ground, 0.0f},
          gameplay::unseenFacesOut(merged("StreetLamps", posts), frame, drift), paint("LampPost", kLampPost));
    shape(engine, &segment, "LampLights", {0.0f, ground, 0.0f},
          gameplay::unseenFacesOut(merged("LampLights", lights), frame, drift), paint("LampLight", kLampLight));
}

// A bicycle's shadow seen from above, white with the shape in alpha: wheels, frame, bar and the
// rider, whose legs are in one of two pedal positions.
std::shared_ptr<eng::Texture> shadowPicture(const std::string& name, bool leftLegForward) {
    constexpr int kW = 16, kH = 48;
    auto t = eng::Texture::solid(name, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), kW, kH);
    auto ink = [&](float cx, float cy, float rx, float ry) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) t->rgba[(static_cast<size_t>(y) * kW + x) * 4 + 3] = 255;
            }
    };
    ink(8.0f, 6.0f, 1.2f, 6.0f);    // front wheel
    ink(8.0f, 42.0f, 1.2f, 6.0f);   // back wheel
    ink(8.0f, 24.0f, 1.0f, 14.0f);  // frame
    ink(8.0f, 13.0f, 6.0f, 1.0f);   // handlebar
    ink(8.0f, 26.0f, 3.5f, 5.0f);   // rider
    const float forward = 20.0f, back = 31.0f;
    ink(5.5f, leftLegForward ? forward : back, 1.4f, 3.0f);
    ink(10.5f, leftLegForward ? back : forward, 1.4f, 3.0f);
    return t;
}

void riderExtras(eng::Engine& engine, const GameplayRefs& refs) {
    eng::GameObject& rider = *refs.rider;
    if (refs.racer) {
        // The spokes inside the model's wheels spin with the pushing, on top of the riding clip.
        auto& wheels = engine.CreateObject("BicycleWheels", refs.racer);
        auto& tires = wheels.AddComponent<game::moveTires>();
        auto spokesOf = [&](const char* wheel) -> eng::GameObject* {
            eng::Transform* t = refs.racer->transform().Find(wheel);
            eng::Transform* s = t ? t->Find("Spokes") : nullptr;
            return s ? &s->gameObject() : nullptr;
        };
        if (eng::GameObject* front = spokesOf("FrontWheel")) tires.tire1 = *front;
        if (eng::GameObject* back = spokesOf("BackWheel")) tires.tire2 = *back;
    }

    auto& res = eng::resources(engine);
    if (!res.hasTexture(game::flipTexture::kShadowA)) res.addTexture(shadowPicture(game::flipTexture::kShadowA, true));
    if (!res.hasTexture(game::flipTexture::kShadowB)) res.addTexture(shadowPicture(game::flipTexture::kShadowB, false));
    eng::GameObject* shadow = rider.findChild("Shadow");
    if (!shadow || !shadow->GetComponent<eng::MeshRenderer>()) {
        // No shadow came with the rider: lay one under it.
        shadow = &shape(engine, &rider, "Shadow", {0.0f, 0.005f, 0.0f}, eng::Mesh::plane("Shadow", 0.5f, 1.5f),
                        paint("Shadow", {0.0f, 0.0f, 0.0f, 0.35f}));
    }
    shadow->AddComponent<game::flipTexture>();

    if (refs.camera) refs.camera->AddComponent<game::CameraShake>();
}

}  // namespace

void buildRoadSegments(eng::Engine& engine, eng::GameObject& rider) {
    auto& track = rider.AddComponent<game::bikeselectionTrack>();
    for (int i = 0; i < 2; ++i) {
        auto& segment = engine.CreateObject("RoadSegment" + std::to_string(i + 1));
        // Element 0 is put 150 ahead by the leapfrog's setup; element 1 starts under the rider.
        segment.transform().setPosition(kSegmentPlace + glm::vec3(0.0f, 0.0f, i == 0 ? kSegmentLength : 0.0f));
        streetLamps(engine, segment);
        track.Track[static_cast<size_t>(i)] = segment;
    }
    auto& marker = engine.CreateObject("SegmentMarker");
    marker.transform().setPosition({-12.38903f, -0.991f, kSegmentLength - 20.0f});
    track.TimeFinishLine = marker;
}

}  // namespace roadworld

void buildGameplayWorld(eng::Engine& engine, const GameplayRefs& refs) {
    if (!refs.rider) {
        engine.log().error("road world: no rider given; the road stays empty");
        return;
    }
    roadworld::buildRoadSegments(engine, *refs.rider);
    roadworld::buildPickups(engine, *refs.rider);
    roadworld::buildTraffic(engine, *refs.rider);
    roadworld::buildRoadside(engine, *refs.rider);
    roadworld::riderExtras(engine, refs);
}

}  // namespace scenes
