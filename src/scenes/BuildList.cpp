#include "scenes/BuildList.h"

namespace scenes {

void registerBuildList(eng::Engine& engine) {
    if (engine.scenes().sceneCount() == 0) engine.scenes().addScene("Demo", buildDemo);
}

}  // namespace scenes
