#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

// The engine: owns the scene objects, the clock, the scheduler, the services, and runs one frame per
// step() in a fixed order:
//  1. a scene load asked for in the previous frame takes effect;
//  2. input is sampled (systems' beginFrame);
//  3. the clock advances;
//  4. setups (Start) of components that have not started, in creation order;
//  5. 0..n fixed physics steps of game time: every FixedUpdate, then the systems' afterFixedUpdate;
//  6. frame ticks (Update) by execution order, then creation order;
//  7. due delayed calls, then due sequence steps (none at time scale 0);
//  8. late ticks; 9. render and the GUI passes; 10. objects destroyed in the frame are removed.
class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void step(double realSeconds);

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Game time not yet spent on physics steps: a recording of a race starts its steps where the race did.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds >= 0.0 ? seconds : 0.0; }
    Application& app() { return app_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    // Services: one object per type, owned by the engine. A service that is also an EngineSystem
    // takes part in the frame.
    template <class T>
    T& addService(std::unique_ptr<T> service);
    template <class T>
    T* service() const;

    // Scene objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    bool building() const { return building_; }
    // Grows whenever an object, a component or a parent link comes or goes (or an object is marked
    // for destruction), so a system can keep a walk of the hierarchy until it changes.
    uint64_t structureVersion() const { return structureVersion_; }

    // Builds a scene right now (tests), between frames only: never from inside a component. The
    // normal path is scenes().LoadScene and the next step().
    void loadNow(int buildIndex);

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& c);
    void awakeAndEnable(Component& c);
    void deactivate(Component& c);
    void performLoad(int index);
    void runStarts();
    void fixedStep();
    template <class Fn>
    void forEachTicking(uint8_t idle, Fn&& fn);
    void removeDestroyed();
    void freeObject(GameObject& o);
    void collectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void structureChanged() { ++structureVersion_; }
    // A component was added, switched on or came into an active tree: one waiting may start now.
    void mayStart() { ++startables_; }

    Log log_;
    Time time_;
    Random random_;
    Application app_;
    SceneManager scenes_;
    Scheduler scheduler_;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> sorted_;      // the ticking ones: execution order, then creation order
    // For each of the four ticks, sorted_ without those found to have none of their own; built
    // again when sorted_ is, or when a pass finds more of them.
    static constexpr int kTicks = 4;
    std::vector<Component*> tickers_[kTicks];
    uint8_t staleTickers_ = 0xf;
    std::vector<Component*> pendingStart_;
    bool sortedDirty_ = false;
    bool destroyQueued_ = false;
    bool building_ = false;
    uint64_t nextCreation_ = 0;
    uint64_t structureVersion_ = 0;
    uint64_t startables_ = 0;
    uint64_t startsSettledAt_ = ~uint64_t{0};  // startables_ after a pass that left none able to start
    double fixedAccumulator_ = 0.0;
};

template <class T>
T& Engine::addService(std::unique_ptr<T> service) {
    T& ref = *service;
    std::shared_ptr<T> shared(std::move(service));
    for (auto& [type, ptr] : services_)
        if (type == typeid(T)) {
            if constexpr (std::is_base_of_v<EngineSystem, T>) {
                auto* old = static_cast<T*>(ptr.get());
                for (auto*& sys : systems_)
                    if (sys == old) sys = &ref;
            }
            ptr = shared;
            return ref;
        }
    services_.emplace_back(typeid(T), shared);
    if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(&ref);
    return ref;
}

template <class T>
T* Engine::service() const {
    for (auto& [type, ptr] : services_)
        if (type == typeid(T)) return static_cast<T*>(ptr.get());
    return nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
void Component::Invoke(void (T::*fn)(), float delay) {
    T* self = static_cast<T*>(this);
    engine().scheduler().invoke(*this, CallKey::of(this, fn), [self, fn] { (self->*fn)(); }, delay, -1.0f,
                                engine().time().timeExact());
}

template <class T>
void Component::InvokeRepeating(void (T::*fn)(), float delay, float rate) {
    T* self = static_cast<T*>(this);
    engine().scheduler().invoke(*this, CallKey::of(this, fn), [self, fn] { (self->*fn)(); }, delay, rate,
                                engine().time().timeExact());
}

template <class T>
bool Component::IsInvoking(void (T::*fn)()) const {
    return engine().scheduler().isInvoking(CallKey::of(this, fn));
}

template <class T>
void Component::CancelInvoke(void (T::*fn)()) {
    engine().scheduler().cancel(CallKey::of(this, fn));
}

}  // namespace eng
