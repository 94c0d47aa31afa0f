/*
 * Runs the life of scene objects and their components, and the order of work within a frame. A
 * component enters through registerComponent and gets Awake and OnEnable at once if its tree is
 * active, or after the builder returns while a scene is being built. It then waits in
 * pendingStart_ for runStarts, and forEachTicking passes over it until started_ is set. Destroy
 * just sets marks, which removeDestroyed acts on at the end of step and around a scene load.
 * objects_ owns everything; the component lists hold raw pointers into it, so they are purged
 * before anything there is erased.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

Engine::Engine(uint64_t seed) : random_(seed) {}

Engine::~Engine() {
    // Tear down like an unload, so components see OnDisable/OnDestroy and systems drop their pointers.
    for (auto& o : objects_) o->destroyPending_ = true;
    // OnDisable runs across all objects before the first OnDestroy. The marks set above also hide
    // the objects from Find and the tag searches while the hooks run.
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    for (auto& o : objects_) {
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->objectDestroyed(*this, *o);
    }
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            scheduler_.cancelAll(*c);
            scheduler_.stopAll(*c);
        }
    objects_.clear();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // The returned reference survives growth of objects_, because the vector holds pointers; it
    // ends when removeDestroyed erases the object.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    structureChanged();
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
}

void Engine::registerComponent(Component& c) {
    c.creationIndex_ = nextCreation_++;
    components_.push_back(&c);
    structureChanged();
    mayStart();
    pendingStart_.push_back(&c);
    sortedDirty_ = true;
    // While a scene is being built the component is only listed; performLoad wakes it once the
    // whole scene stands.
    if (!building_ && c.owner_->activeInHierarchy()) awakeAndEnable(c);
}

// Each flag is set before its hook, so a hook that leads back here does not run again. enabled_
// and the tree are read after Awake, since Awake may have switched either off.
void Engine::awakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Engine::deactivate(Component& c) {
    scheduler_.stopAll(c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

// Nothing is freed here. The components do not get destroyed_ yet, so they go on ticking for the
// rest of the frame, while Find and the tag searches already skip the object.
void Engine::Destroy(GameObject& object) {
    std::vector<GameObject*> tree;
    collectSubtree(object, tree);
    for (GameObject* o : tree) o->destroyPending_ = true;
    destroyQueued_ = true;
    structureChanged();
}

// Unlike the components of a destroyed object, one destroyed on its own stops ticking at once,
// since runStarts and forEachTicking test destroyed_. The pointer stays valid until
// removeDestroyed.
void Engine::Destroy(Component& component) {
    component.destroyed_ = true;
    destroyQueued_ = true;
}

void Engine::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collectSubtree(c->gameObject(), out);
}

// Walks objects_ in creation order, so the oldest of several matches wins.
GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->name_ == name) return o.get();
    return nullptr;
}

void Engine::loadNow(int buildIndex) { performLoad(buildIndex); }

void Engine::performLoad(int index) {
    // Everything not kept leaves with the old scene.
    for (auto& o : objects_)
        if (!o->transform().root().gameObject().keep_) o->destroyPending_ = true;
    destroyQueued_ = true;
    structureChanged();
    removeDestroyed();

    building_ = true;
    // Taken after the removal, which would otherwise shift the indices. With 3 kept objects, first
    // is 3 and the builder's objects begin there.
    const size_t first = objects_.size();
    scenes_.markLoaded(index);
    scenes_.builder(index)(*this);
    building_ = false;
    // Every object exists now; only then do the creation steps run.
    std::vector<Component*> created;
    // The pointers are copied out because an Awake may create objects, and growing objects_ during
    // the walk would invalidate its iterators.
    for (size_t i = first; i < objects_.size(); ++i)
        for (auto& c : objects_[i]->components_) created.push_back(c.get());
    for (Component* c : created)
        if (c->owner_->activeInHierarchy()) awakeAndEnable(*c);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneLoaded(*this);
    removeDestroyed();
}

void Engine::runStarts() {
    // The ones still waiting are off or in inactive trees: none can start until one is switched on.
    if (startsSettledAt_ == startables_) return;
    // Taken before the pass: if it is 7 and a Start adds a component, startables_ becomes 8,
    // startsSettledAt_ keeps its old value and the next frame walks the list again.
    const uint64_t before = startables_;
    // A setup may add components; they start in the same pass, after the ones before them.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Read by index into a copy, since a Start that adds components can move the vector's
        // storage.
        Component* c = pendingStart_[i];
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->started_ || c->destroyed_; }),
                        pendingStart_.end());
    // A setup that switched one on sends the next frame through the list again.
    if (startables_ == before) startsSettledAt_ = before;
}

template <class Fn>
void Engine::forEachTicking(uint8_t idle, Fn&& fn) {
    if (sortedDirty_) {
        sorted_.clear();
        for (Component* c : components_)
            if (c->ticks()) sorted_.push_back(c);
        // The stable sort keeps creation order among equals: components A, B, C with orders 5, 0,
        // 5 come out as B, A, C.
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](Component* a, Component* b) { return a->executionOrder() < b->executionOrder(); });
        sortedDirty_ = false;
        staleTickers_ = 0xf;
    }
    // The lowest set bit picks the list: 0b0100 gives 2. idle must not be zero, or the search has
    // no bit to stop at.
    int tick = 0;
    while (!((idle >> tick) & 1)) ++tick;
    std::vector<Component*>& list = tickers_[tick];
    if (staleTickers_ & idle) {
        list.clear();
        for (Component* c : sorted_)
            if (!(c->idle_ & idle)) list.push_back(c);
        // Clears this tick's bit alone: from 0xf with idle 0b0010, 0b1101 remains and the other
        // lists are rebuilt at their own passes.
        staleTickers_ &= static_cast<uint8_t>(~idle);
    }
    // Components added during the pass only mark the order stale; the list itself changes between
    // passes (here, or when the frame's destroyed are removed), so it is walked as it stands and
    // the newcomers wait for the next pass.
    for (Component* c : list)
        if (!(c->idle_ & idle) && c->started_ && !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy_) {
            fn(*c);
            if (c->idle_ & idle) staleTickers_ |= idle;
        }
}

void Engine::fixedStep() {
    time_.setInFixedStep(true);
    forEachTicking(Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    // Walked by index, as addService may grow systems_ during a call.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFixedUpdate(*this);
    time_.setInFixedStep(false);
}

void Engine::step(double realSeconds) {
    if (auto due = scenes_.takeDueLoad()) performLoad(*due);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
    time_.beginFrame(realSeconds);
    runStarts();

    // At time scale 0 the accumulator is left alone, so its remainder carries over a pause.
    if (time_.timeScale() > 0.0f) {
        fixedAccumulator_ += time_.deltaTime();
        const double fixed = time_.fixedDeltaTime();
        // A frame catches up with its own time and what was left of one step, never more: a clock
        // set far ahead would otherwise hold the frame (and the signals read after it) for hours.
        const int most = static_cast<int>(std::ceil(time_.deltaTime() / fixed)) + 2;
        // From an empty accumulator, a 0.05 s frame with 0.02 s steps runs two and keeps 0.01 s;
        // most is ceil(2.5) + 2 = 5. The 1e-6 lets a step through when rounding leaves the sum a
        // hair short.
        for (int steps = 0; fixedAccumulator_ + 1e-6 >= fixed; ++steps) {
            if (steps == most) {
                log_.warn("physics: " + std::to_string(fixedAccumulator_) + " s behind after a frame; dropped");
                fixedAccumulator_ = 0.0;
                break;
            }
            fixedAccumulator_ -= fixed;
            fixedStep();
        }
    }

    forEachTicking(Component::kIdleUpdate, [](Component& c) { c.Update(); });
    scheduler_.runDue(time_);
    forEachTicking(Component::kIdleLateUpdate, [](Component& c) { c.LateUpdate(); });

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    // Starts at 1 because guiPasses returns 0 by default. The largest request wins: 1 and 2 give
    // two passes, not three.
    int passes = 1;
    for (EngineSystem* s : systems_) passes = std::max(passes, s->guiPasses(*this));
    for (int p = 0; p < passes; ++p) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginGuiPass(*this, p);
        forEachTicking(Component::kIdleGui, [](Component& c) { c.OnGUI(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endGuiPass(*this, p);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
    removeDestroyed();
}

// Systems are told while the object and its components still exist. The scheduler comes last, so
// that calls a hook has just scheduled on its own component are covered too.
void Engine::freeObject(GameObject& o) {
    for (auto& c : o.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : o.components_)
        if (c->awoken_) c->OnDestroy();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->objectDestroyed(*this, o);
    for (auto& c : o.components_) {
        scheduler_.cancelAll(*c);
        scheduler_.stopAll(*c);
    }
}

void Engine::removeDestroyed() {
    if (!destroyQueued_) return;
    destroyQueued_ = false;

    // Components destroyed on their own.
    for (auto& o : objects_) {
        // Left to freeObject below; handling these here as well would call OnDestroy twice.
        if (o->destroyPending_) continue;
        auto& comps = o->components_;
        for (auto& c : comps)
            if (c->destroyed_) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
                scheduler_.cancelAll(*c);
                scheduler_.stopAll(*c);
            }
    }
    // Whole objects: hooks first, for all of them, then free.
    std::vector<GameObject*> dying;
    for (auto& o : objects_)
        if (o->destroyPending_) dying.push_back(o.get());
    // With the mark set here, the one test below finds these components as well as those destroyed
    // alone.
    for (GameObject* o : dying)
        for (auto& c : o->components_) c->destroyed_ = true;
    for (GameObject* o : dying) freeObject(*o);

    auto gone = [](Component* c) { return c->destroyed_; };
    // The test reads through each pointer, so the lists must be purged before the erases below
    // free the components.
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    sorted_.erase(std::remove_if(sorted_.begin(), sorted_.end(), gone), sorted_.end());
    for (auto& list : tickers_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());

    // Has to come before the objects are erased, or a surviving parent would keep a pointer to a
    // freed transform.
    for (GameObject* o : dying) {
        // Detach from a surviving parent; children of a dying tree die with it.
        Transform* p = o->transform().parent();
        if (p && !p->gameObject().destroyPending_) p->detachChild(&o->transform());
    }
    for (auto& o : objects_) {
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->destroyed_; }), comps.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyPending_; }),
                   objects_.end());
    structureChanged();
}

}  // namespace eng
