/*
 * Gives a component its path to the owner's transform, engine and scheduler, and keeps OnEnable
 * and OnDisable paired when it is switched on or off. The owner must be set before anything but
 * construction, since these calls go through it.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace eng {

Component::Component() : alive_(makeLifeToken()) {}
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Counted before the early return, so runStarts looks through its waiting list again even when
    // OnEnable cannot run yet.
    if (enabled) owner_->engine().mayStart();
    if (!owner_->activeInHierarchy() || !awoken_ || destroyed_) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so an OnEnable that switches the component off again still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::IsInvoking() const { return engine().scheduler().isInvoking(*this); }
void Component::CancelInvoke() { engine().scheduler().cancelAll(*this); }

void Component::StartCoroutine(Sequence seq) {
    if (!owner_->activeInHierarchy()) {
        engine().log().warn("Coroutine couldn't be started because the the game object '" + owner_->name() +
                            "' is inactive!");
        return;
    }
    engine().scheduler().start(*this, std::move(seq), engine().time());
}

void Component::StopAllCoroutines() { engine().scheduler().stopAll(*this); }

}  // namespace eng
