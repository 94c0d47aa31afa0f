/*
 * Keeps one manager across scene loads: whichever of Instance and Awake runs first claims the
 * shared reference, and a later duplicate destroys its own game object.
 */
#include "game/ads/AdsManager.h"

#include "game/menus/setTextMeshSas.h"

namespace game {

AdsManager* AdsManager::Instance(eng::Engine& engine) {
    if (!_instance) {
        if (AdsManager* found = engine.FindObjectOfType<AdsManager>()) {
            _instance.reset(found);
            found->gameObject().DontDestroyOnLoad();
        }
    }
    return _instance.get();
}

void AdsManager::Awake() {
    if (!_instance) {
        _instance.reset(this);
        gameObject().DontDestroyOnLoad();
    } else if (_instance.get() != this) {
        engine().Destroy(gameObject());
    }
}

}  // namespace game
