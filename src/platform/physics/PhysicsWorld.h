#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastHit.h"

class btCollisionWorld;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDbvtBroadphase;
struct btDbvtNode;

namespace eng {

class Collider;
class Rigidbody;
struct ColliderRecord;

// The collision world (Bullet's, detection only: bodies move by their transforms, nothing is
// simulated). At every physics tick it takes the colliders' poses from their transforms, finds the
// pairs that touch, and then tells both objects' components what started or stopped touching:
// OnCollisionEnter for two solid colliders, OnTriggerEnter / OnTriggerExit when one is a trigger.
// A pair counts only when at least one of the two objects has a Rigidbody.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest collider (solid or trigger) on a layer in the mask that the ray enters within
    // maxDistance. A collider the ray starts inside is not reported. Poses are those of the last
    // physics tick (or SyncTransforms).
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                 uint32_t layerMask = kAllLayers);
    // Takes the colliders' poses from their transforms now, without waiting for the next tick.
    void SyncTransforms();
    // Colliders currently in the world (active and enabled).
    int colliderCount() const { return static_cast<int>(records_.size()); }

    void afterFixedUpdate(Engine& engine) override;
    void objectDestroyed(Engine& engine, GameObject& object) override;

private:
    friend class Collider;
    friend class Rigidbody;

    struct Pair {
        uint64_t key;  // lower record id in the high half
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
    };
    enum class EventKind { Contact, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void add(Collider& collider);
    void remove(Collider& collider);
    void refreshBody(GameObject& object, const Rigidbody* leaving);
    void insert(ColliderRecord& r);
    void sync(ColliderRecord& r, bool force);
    void detect();
    void dispatch();
    void gatherNear(const glm::vec3& lo, const glm::vec3& hi);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;

    std::vector<std::unique_ptr<ColliderRecord>> records_;
    std::vector<Pair> touching_;  // sorted by key
    std::vector<Pair> found_;     // this tick's, reused
    std::vector<Event> events_;
    uint32_t nextId_ = 1;

    // Rays cast close together between two ticks (a rival's three probes) share one look into the
    // broadphase: the colliders whose bounds meet a small region around the first of them. Any
    // change of the broadphase's bounds makes it stale.
    uint64_t boundsVersion_ = 1;
    uint64_t nearVersion_ = 0;
    glm::vec3 nearLo_{0.0f}, nearHi_{0.0f};
    std::vector<ColliderRecord*> near_;
    std::vector<const btDbvtNode*> walk_;
};

// The engine's collision world, added if it is not there yet.
PhysicsWorld& physics(Engine& engine);

}  // namespace eng
