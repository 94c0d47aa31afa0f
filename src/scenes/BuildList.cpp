#include "scenes/BuildList.h"

#include "scenes/GameplayScene.h"

namespace scenes {

void buildBoot(eng::Engine& engine);
void buildMainMenu(eng::Engine& engine);
void buildLoading(eng::Engine& engine);
void buildShop(eng::Engine& engine);

void registerBuildList(eng::Engine& engine) {
    auto& list = engine.scenes();
    // The menus open one another by these indexes: keep the order.
    list.addScene("Boot", buildBoot);
    list.addScene("MainMenu", buildMainMenu);
    list.addScene("Loading", buildLoading);
    list.addScene("Gameplay", buildGameplay);
    list.addScene("Shop", buildShop);
    if (list.sceneCount() == 0) list.addScene("Demo", buildDemo);
}

}  // namespace scenes
