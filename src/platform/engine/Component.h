#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Collider;

// Identifies a delayed call by the component and the member function it calls.
struct CallKey {
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};

    template <class T>
    static CallKey of(const void* owner, void (T::*fn)()) {
        static_assert(sizeof(fn) <= 16, "member function pointer too large");
        CallKey k;
        k.owner = owner;
        k.type = typeid(fn);
        std::memcpy(k.bytes.data(), &fn, sizeof(fn));
        return k;
    }
    bool operator==(const CallKey& o) const { return owner == o.owner && type == o.type && bytes == o.bytes; }
};

// A behaviour attached to a scene object. The engine calls the hooks at fixed moments of the frame;
// see Engine::step for the order.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Creation step: when the component is created on an active object (or the object is first
    // activated). A scene build runs every creation step before any setup.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Setup: before the component's first frame tick.
    virtual void Start() {}
    // The ticks below do nothing here but note that this object's kind has none of its own, so
    // the frame's passes call it no more.
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
    virtual void OnGUI() { idle_ |= kIdleGui; }
    virtual void OnCollisionEnter(GameObject& other) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnDestroy() {}
    // Lower numbers tick first within a frame; equal numbers keep creation order.
    virtual int executionOrder() const { return 0; }
    // False for kinds that never tick (they only draw or collide): the frame's Update, FixedUpdate,
    // LateUpdate and OnGUI passes leave them out, so a road world of thousands of pieces costs
    // those passes nothing.
    virtual bool ticks() const { return true; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // Destroyed in this frame and waiting to be removed at its end.
    bool destroyed() const { return destroyed_; }
    uint64_t creationIndex() const { return creationIndex_; }

    template <class T>
    T* GetComponent() const;

    // Delayed and repeating calls, by game time; identified by the member function they call.
    template <class T>
    void Invoke(void (T::*fn)(), float delay);
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float delay, float rate);
    template <class T>
    bool IsInvoking(void (T::*fn)()) const;
    bool IsInvoking() const;
    template <class T>
    void CancelInvoke(void (T::*fn)());
    void CancelInvoke();

    // Timed sequences: run at once up to the first wait; stop when the object is deactivated.
    void StartCoroutine(Sequence seq);
    void StopAllCoroutines();

    const LifeToken& lifeToken() const { return alive_; }

private:
    friend class GameObject;
    friend class Engine;

    static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4, kIdleGui = 8;

    GameObject* owner_ = nullptr;
    LifeToken alive_;
    uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    uint8_t idle_ = 0;  // the ticks found to be the do-nothing ones above
};

}  // namespace eng
