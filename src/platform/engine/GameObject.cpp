/*
 * Keeps an object's active state in step with its place in the transform tree and hands its
 * components to the engine. A changed flag and a changed parent both lead to refreshActive, which
 * recomputes the inherited state, notifies the components if it differs and goes on to the
 * children. Hooks run inside that walk, so its loops must withstand changes to the object and the
 * tree.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this), alive_(makeLifeToken()) {}

GameObject::~GameObject() = default;

// The owner is set before registration, so the engine receives a component that already knows its
// object.
void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    engine_->registerComponent(ref);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::onParentChanged() {
    engine_->structureChanged();
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

// An object with activeSelf_ true under an inactive parent comes out inactive; an unchanged result
// calls no hooks on this object.
void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) engine_->mayStart();
        if (!engine_->building()) {
            // Iterate by index: a hook may add components to this object.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component& c = *components_[i];
                if (now)
                    engine_->awakeAndEnable(c);
                else
                    engine_->deactivate(c);
            }
        }
    }
    // Children copy the vector: a hook may reparent.
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) child->gameObject().refreshActive(activeInHierarchy_);
}

GameObject* GameObject::findChild(std::string_view name) const {
    Transform* t = transform_.Find(name);
    return t ? &t->gameObject() : nullptr;
}

void GameObject::DontDestroyOnLoad() {
    // Only a whole tree survives a load: the mark sits on the root.
    GameObject& root = transform_.root().gameObject();
    root.keep_ = true;
}

}  // namespace eng
