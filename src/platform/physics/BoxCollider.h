#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// The one collider shape: the box given by the collider's centre and size.
class BoxCollider : public Collider {};

}  // namespace eng
