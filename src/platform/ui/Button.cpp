#include "platform/ui/Button.h"

namespace eng {

bool Button::click() {
    if (!usable()) return false;
    // A handler may bind more handlers or change the scene: run the list as it was.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls)
        if (!b.guarded || !b.target.expired()) b.call();
    return true;
}

}  // namespace eng
