#pragma once
#include <memory>

namespace eng {

// The token every scene object and component owns; references watch it to know when they are stale.
using LifeToken = std::shared_ptr<const bool>;
inline LifeToken makeLifeToken() { return std::make_shared<const bool>(true); }

// A checked reference to a scene object or a component: it reads as empty once its target is
// destroyed, so a component never follows a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        alive_.reset();
        if (target) alive_ = target->lifeToken();
    }

    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

}  // namespace eng
