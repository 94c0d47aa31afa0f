#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

// What the world keeps for one collider in it.
struct ColliderRecord {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint32_t id = 0;  // order of entry into the world; keeps event order independent of the broadphase
    size_t index = 0;
    bool body = false;
    bool trigger = false;
    bool inWorld = false;

    btCollisionObject bt;
    std::unique_ptr<btBoxShape> shape;
    glm::vec3 shapeHalf{-1.0f};

    // The transforms from the collider's own up to its root, with their versions at the last sync:
    // while none has changed, neither has the world pose, and the sync is skipped without working
    // it out. A deeper chain is worked out on every tick.
    static constexpr int kChain = 4;
    const Transform* chain[kChain] = {};
    uint32_t versions[kChain] = {};
    int chainLength = 0;  // 0: not taken (first sync, or too deep)

    // The inputs of the last sync, to skip colliders that did not move.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 localCenter{0.0f};
    glm::vec3 localSize{0.0f};

    OrientedBox box;
    glm::vec3 offset{0.0f};              // box centre from the object's position
    glm::vec3 extent{0.0f};              // half size of the tight bounds
    glm::vec3 lo{0.0f}, hi{0.0f};        // tight bounds
    glm::vec3 fatLo{0.0f}, fatHi{0.0f};  // bounds given to the broadphase
};

namespace {

// Bodies pair with everything; colliders without a body only with bodies, so the broadphase never
// pairs two pickups.
constexpr int kBodyGroup = 1;
constexpr int kPlainGroup = 2;

// The broadphase gets bounds a bit larger than the box, stretched along its motion, so a rider
// moving steadily re-enters the tree only every few ticks.
constexpr float kFatMargin = 0.1f;
constexpr float kLookaheadTicks = 8.0f;
constexpr float kMaxLookahead = 2.0f;
// An endless ray still needs an end for the broadphase.
constexpr float kMaxRayReach = 1.0e5f;
// Rays no longer than this along any axis are answered from the colliders near them, gathered
// once for a region this much larger than the ray; longer ones walk the broadphase themselves.
constexpr float kNearRay = 2.0f;
constexpr float kNearMargin = 1.0f;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

ColliderRecord* recordOf(const btBroadphaseProxy* proxy) {
    return static_cast<ColliderRecord*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

bool within(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& outerLo, const glm::vec3& outerHi) {
    return glm::all(glm::greaterThanEqual(lo, outerLo)) && glm::all(glm::lessThanEqual(hi, outerHi));
}

bool boundsOverlap(const ColliderRecord& a, const ColliderRecord& b) {
    return glm::all(glm::lessThanEqual(a.lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, a.hi));
}

void fatten(ColliderRecord& r, const glm::vec3& motion) {
    const glm::vec3 ahead = glm::clamp(motion * kLookaheadTicks, glm::vec3(-kMaxLookahead), glm::vec3(kMaxLookahead));
    r.fatLo = r.lo - kFatMargin + glm::min(ahead, glm::vec3(0.0f));
    r.fatHi = r.hi + kFatMargin + glm::max(ahead, glm::vec3(0.0f));
}

// Whether the transforms under a record are those of its last sync, unchanged.
bool samePoseChain(const ColliderRecord& r, const Transform& t) {
    if (r.chainLength == 0) return false;
    const Transform* at = &t;
    for (int i = 0; i < r.chainLength; ++i, at = at->parent())
        if (at != r.chain[i] || at->version() != r.versions[i]) return false;
    return at == nullptr;
}

void takePoseChain(ColliderRecord& r, const Transform& t) {
    int n = 0;
    for (const Transform* at = &t; at; at = at->parent(), ++n) {
        if (n == ColliderRecord::kChain) {
            r.chainLength = 0;
            return;
        }
        r.chain[n] = at;
        r.versions[n] = at->version();
    }
    r.chainLength = n;
}

bool hasBody(const GameObject& object, const Rigidbody* leaving) {
    for (const auto& c : object.components())
        if (auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb != leaving) return true;
    return false;
}

uint64_t pairKey(const ColliderRecord& a, const ColliderRecord& b) {
    return (static_cast<uint64_t>(a.id) << 32) | b.id;
}

// Runs one event's hook on the components of `self`'s object, for as long as the collider stays in
// play (a hook may switch it or its object off). Disabled components hear it too, so a hook can
// switch a behaviour on in response; destroyed ones do not.
template <class Hook>
void deliver(Collider& self, Hook&& hook) {
    const auto& comps = self.gameObject().components();
    const size_t count = comps.size();
    for (size_t i = 0; i < count && i < comps.size(); ++i) {
        if (!self.isActiveAndEnabled()) return;
        Component& c = *comps[i];
        if (c.enabled() && !c.isActiveAndEnabled()) continue;
        hook(c);
    }
}

struct RayCollector : btBroadphaseRayCallback {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    float reach = 0.0f;
    uint32_t mask = 0;
    ColliderRecord* best = nullptr;
    float bestDistance = 0.0f;

    bool process(const btBroadphaseProxy* proxy) override {
        consider(recordOf(proxy));
        return true;
    }
    // The nearest wins, the earlier entered of two as near: the same whatever order they come in.
    void consider(ColliderRecord* r) {
        if (((mask >> r->object->layer()) & 1u) == 0) return;
        float t = 0.0f;
        if (!r->box.raycast(origin, direction, reach, t)) return;
        if (!best || t < bestDistance || (t == bestDistance && r->id < best->id)) {
            best = r;
            bestDistance = t;
        }
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // Detection only: the pools for contact manifolds and algorithms are never drawn from.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& r : records_) {
        r->collider->world_ = nullptr;
        r->collider->record_ = nullptr;
        world_->removeCollisionObject(&r->bt);
    }
    records_.clear();
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &collider;
    r.object = &collider.gameObject();
    r.id = nextId_++;
    r.index = records_.size();
    r.body = hasBody(*r.object, nullptr);
    r.bt.setUserPointer(&r);
    sync(r, true);
    insert(r);
    collider.world_ = this;
    collider.record_ = &r;
    records_.push_back(std::move(owned));
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    // Its pairs are forgotten: no exit now, and a fresh entry if it comes back while overlapping.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [r](const Pair& p) { return p.a == r || p.b == r; }),
                    touching_.end());
    world_->removeCollisionObject(&r->bt);
    ++boundsVersion_;
    collider.world_ = nullptr;
    collider.record_ = nullptr;
    const size_t i = r->index;
    if (i + 1 != records_.size()) {
        std::swap(records_[i], records_.back());
        records_[i]->index = i;
    }
    records_.pop_back();
}

void PhysicsWorld::refreshBody(GameObject& object, const Rigidbody* leaving) {
    const bool body = hasBody(object, leaving);
    for (auto& r : records_)
        if (r->object == &object && r->body != body) {
            // The broadphase filter depends on it: re-enter the tree.
            r->body = body;
            world_->removeCollisionObject(&r->bt);
            insert(*r);
        }
}

void PhysicsWorld::insert(ColliderRecord& r) {
    world_->addCollisionObject(&r.bt, r.body ? kBodyGroup : kPlainGroup,
                               r.body ? (kBodyGroup | kPlainGroup) : kBodyGroup);
    r.inWorld = true;
    ++boundsVersion_;
    fatten(r, glm::vec3(0.0f));
    broadphase_->setAabb(r.bt.getBroadphaseHandle(), bt(r.fatLo), bt(r.fatHi), dispatcher_.get());
}

void PhysicsWorld::sync(ColliderRecord& r, bool force) {
    const Transform& t = r.object->transform();
    const Collider& c = *r.collider;
    r.trigger = c.isTrigger;
    // Most colliders stand still: the road's pieces, pickups, the riders between two of their moves.
    if (!force && c.center == r.localCenter && c.size == r.localSize && samePoseChain(r, t)) return;
    takePoseChain(r, t);
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    const bool sameShape =
        rotation == r.rotation && scale == r.scale && c.center == r.localCenter && c.size == r.localSize;
    if (!force && sameShape && position == r.position) return;

    const glm::vec3 previous = r.box.center;
    if (force || !sameShape) {
        r.rotation = rotation;
        r.scale = scale;
        r.localCenter = c.center;
        r.localSize = c.size;
        r.box = OrientedBox::place(position, rotation, scale, c.center, c.size);
        r.offset = r.box.axes * (c.center * scale);
        r.extent = r.box.extent();
    }
    // Most ticks only move things along the road: the turned box and its bounds are kept.
    r.position = position;
    r.box.center = position + r.offset;
    r.lo = r.box.center - r.extent;
    r.hi = r.box.center + r.extent;

    // Bullet's own copy of the pose and shape, so its queries agree with ours.
    r.bt.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), bt(r.box.center)));
    if (r.box.half != r.shapeHalf) {
        auto shape = std::make_unique<btBoxShape>(bt(r.box.half));
        shape->setMargin(0.0f);
        r.bt.setCollisionShape(shape.get());
        r.shape = std::move(shape);
        r.shapeHalf = r.box.half;
    }

    if (!r.inWorld || within(r.lo, r.hi, r.fatLo, r.fatHi)) return;
    fatten(r, r.box.center - previous);
    broadphase_->setAabb(r.bt.getBroadphaseHandle(), bt(r.fatLo), bt(r.fatHi), dispatcher_.get());
}

void PhysicsWorld::SyncTransforms() {
    ++boundsVersion_;
    for (size_t i = 0; i < records_.size();) {
        ColliderRecord& r = *records_[i];
        // Destroyed in a hook earlier in this frame: out of play now, though freed only at its end.
        if (!r.collider->isActiveAndEnabled() || r.object->destroyPending()) {
            remove(*r.collider);
            continue;
        }
        sync(r, false);
        ++i;
    }
}

void PhysicsWorld::detect() {
    broadphase_->calculateOverlappingPairs(dispatcher_.get());

    // The exact test runs on the broadphase's candidates, fresh every tick: nothing carries over
    // from the last tick but our own list of touching pairs.
    found_.clear();
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        ColliderRecord* a = recordOf(pairs[i].m_pProxy0);
        ColliderRecord* b = recordOf(pairs[i].m_pProxy1);
        if (a->object == b->object || (!a->body && !b->body)) continue;
        if (!boundsOverlap(*a, *b) || !a->box.overlaps(b->box)) continue;
        if (a->id > b->id) std::swap(a, b);
        found_.push_back({pairKey(*a, *b), a, b, a->trigger || b->trigger});
    }
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    events_.clear();
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && touching_[i].key < found_[j].key)) {
            const Pair& p = touching_[i++];
            if (p.trigger && (p.a->body || p.b->body))
                events_.push_back({EventKind::TriggerExit, p.a->collider, p.b->collider});
        } else if (i == touching_.size() || found_[j].key < touching_[i].key) {
            const Pair& p = found_[j++];
            events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::Contact, p.a->collider, p.b->collider});
        } else {
            // Still touching: it stays the kind of pair it started as.
            found_[j++].trigger = touching_[i++].trigger;
        }
    }
    touching_.swap(found_);
}

void PhysicsWorld::dispatch() {
    // The hooks may switch objects off, move or destroy them, or add colliders: the pair list is
    // settled already, and each event checks its colliders again before every hook.
    for (size_t k = 0; k < events_.size(); ++k) {
        const Event e = events_[k];
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            if (!self || !other) break;
            switch (e.kind) {
                case EventKind::Contact:
                    deliver(*self, [other](Component& c) { c.OnCollisionEnter(other->gameObject()); });
                    break;
                case EventKind::TriggerEnter:
                    deliver(*self, [other](Component& c) { c.OnTriggerEnter(*other); });
                    break;
                case EventKind::TriggerExit:
                    deliver(*self, [other](Component& c) { c.OnTriggerExit(*other); });
                    break;
            }
        }
    }
    events_.clear();
}

void PhysicsWorld::afterFixedUpdate(Engine&) {
    SyncTransforms();
    detect();
    dispatch();
}

void PhysicsWorld::objectDestroyed(Engine&, GameObject& object) {
    for (size_t i = records_.size(); i-- > 0;)
        if (i < records_.size() && records_[i]->object == &object) remove(*records_[i]->collider);
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return false;

    RayCollector ray;
    ray.origin = origin;
    ray.direction = direction / length;
    ray.reach = std::min(maxDistance, kMaxRayReach);
    ray.mask = layerMask;
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        ray.m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0.0f;
    }
    ray.m_lambda_max = ray.reach;
    const glm::vec3 end = origin + ray.direction * ray.reach;
    const glm::vec3 lo = glm::min(origin, end), hi = glm::max(origin, end);
    if (glm::all(glm::lessThanEqual(hi - lo, glm::vec3(kNearRay)))) {
        // Every box the ray can enter lies inside its broadphase bounds, which then meet the region.
        if (nearVersion_ != boundsVersion_ || !within(lo, hi, nearLo_, nearHi_))
            gatherNear(lo - kNearMargin, hi + kNearMargin);
        for (ColliderRecord* r : near_) ray.consider(r);
    } else {
        broadphase_->rayTest(bt(origin), bt(end), ray);
    }
    if (!ray.best) return false;

    hit.distance = ray.bestDistance;
    hit.point = origin + ray.direction * ray.bestDistance;
    hit.collider = ray.best->collider;
    hit.gameObject = ray.best->object;
    return true;
}

void PhysicsWorld::gatherNear(const glm::vec3& lo, const glm::vec3& hi) {
    nearVersion_ = boundsVersion_;
    nearLo_ = lo;
    nearHi_ = hi;
    near_.clear();
    const btDbvtVolume region = btDbvtVolume::FromMM(bt(lo), bt(hi));
    for (const btDbvt& set : broadphase_->m_sets) {
        if (!set.m_root) continue;
        walk_.assign(1, set.m_root);
        while (!walk_.empty()) {
            const btDbvtNode* node = walk_.back();
            walk_.pop_back();
            if (!Intersect(node->volume, region)) continue;
            if (node->isleaf()) {
                near_.push_back(recordOf(static_cast<const btBroadphaseProxy*>(node->data)));
            } else {
                walk_.push_back(node->childs[0]);
                walk_.push_back(node->childs[1]);
            }
        }
    }
}

PhysicsWorld& physics(Engine& engine) {
    if (auto* world = engine.service<PhysicsWorld>()) return *world;
    return engine.addService(std::make_unique<PhysicsWorld>());
}

}  // namespace eng
