/*
 * Ties a transform, a list of owned components and the active flags into one object, and looks
 * components up by type. AddComponent builds the component first and then passes it to attach,
 * which links it to the object and the engine. Lookups walk the components in the order they were
 * attached, and the search through descendants follows the transform tree. Outside references
 * watch the life token instead of owning the object.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace eng {

class Engine;

// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects are made and owned by the Engine (Engine::CreateObject); destruction happens at the end of
// the frame in which it was asked for.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    // transform_ is bound to this object's address, so a copied object would carry a transform
    // that belongs to the original.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Clamped to 0..31: -3 becomes 0 and 40 becomes 31.
    void setLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object and its descendants, active ones only unless told otherwise.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by index of the transform hierarchy, as a scene object.
    GameObject& child(int index) const { return transform_.GetChild(index).gameObject(); }
    GameObject* findChild(std::string_view name) const;

    void DontDestroyOnLoad();
    // DontDestroyOnLoad marks the root, so on a child this can read false although its tree is
    // kept. Ask the root.
    bool keptAcrossLoads() const { return keep_; }
    bool destroyPending() const { return destroyPending_; }

    const LifeToken& lifeToken() const { return alive_; }

private:
    friend class Engine;
    friend class Transform;

    void attach(std::unique_ptr<Component> c);
    void onParentChanged();
    void refreshActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's state; refreshActive brings it up to date.
    bool activeInHierarchy_ = true;
    bool keep_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Declared last, so it is destroyed first: a Ref to this object already reads empty while the
    // components and the transform are being torn down.
    LifeToken alive_;
};

// Matches by dynamic_cast, so asking for a base class finds a derived component. The first one
// attached wins.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Depth first: this object, then the whole subtree of each child in turn. Without includeInactive,
// an inactive object ends the search of its branch.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// The constructor of T runs before attach sets the owner, so it cannot reach the object through
// it. The returned reference survives later additions because the vector moves the unique_ptrs,
// not the components.
template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace eng
