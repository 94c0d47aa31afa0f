#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIElement.h"

namespace eng {

// A pressable rectangle of the screen UI. The scene binds handlers to it; UISystem presses it from
// touches, the mouse and scripts.
class Button : public UIElement {
public:
    bool interactable = true;

    // A handler of a scene component; skipped once that component is destroyed.
    template <class T>
    void bind(T& comp, void (T::*fn)()) {
        T* self = &comp;
        bindings_.push_back({comp.lifeToken(), true, [self, fn] { (self->*fn)(); }});
    }
    // A handler that takes a value set in the scene (a level number, say).
    template <class T>
    void bind(T& comp, void (T::*fn)(int), int value) {
        T* self = &comp;
        bindings_.push_back({comp.lifeToken(), true, [self, fn, value] { (self->*fn)(value); }});
    }
    // A handler that takes a text set in the scene (an address, say).
    template <class T>
    void bind(T& comp, void (T::*fn)(const std::string&), std::string value) {
        T* self = &comp;
        bindings_.push_back({comp.lifeToken(), true, [self, fn, value = std::move(value)] { (self->*fn)(value); }});
    }
    void bind(std::function<void()> fn) { bindings_.push_back({{}, false, std::move(fn)}); }
    int bindingCount() const { return static_cast<int>(bindings_.size()); }

    // Calls the handlers in the order they were bound, if the button is interactable and its
    // object active. Returns whether it did.
    bool click();
    bool usable() const { return interactable && isActiveAndEnabled(); }

private:
    struct Binding {
        std::weak_ptr<const bool> target;
        bool guarded;  // tied to a component's lifetime
        std::function<void()> call;
    };
    std::vector<Binding> bindings_;
};

}  // namespace eng
