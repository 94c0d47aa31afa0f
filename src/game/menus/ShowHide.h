#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

// Shows or hides a scene object the menus refer to; a reference the scene left empty is skipped.
inline void setShown(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (eng::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace game
