#pragma once
#include "platform/engine/Component.h"

namespace eng {

// Marks its object as a body: moved by its transform (no forces), and what makes the object's
// colliders report contacts and triggers.
class Rigidbody : public Component {
public:
    bool ticks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng
