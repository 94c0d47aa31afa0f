#include "scenes/BuildList.h"

#include "scenes/GameplayScene.h"
#include "scenes/ScreenshotKey.h"

namespace scenes {

void buildBoot(eng::Engine& engine);
void buildMainMenu(eng::Engine& engine);
void buildLoading(eng::Engine& engine);
void buildShop(eng::Engine& engine);

namespace {
// Every scene of the game, menus and race alike, takes K for a screenshot in a development run.
template <void (*build)(eng::Engine&)>
void withScreenshotKey(eng::Engine& engine) {
    build(engine);
    addScreenshotKey(engine);
}
}  // namespace

void registerBuildList(eng::Engine& engine) {
    auto& list = engine.scenes();
    // The menus open one another by these indexes: keep the order.
    list.addScene("Boot", withScreenshotKey<buildBoot>);
    list.addScene("MainMenu", withScreenshotKey<buildMainMenu>);
    list.addScene("Loading", withScreenshotKey<buildLoading>);
    list.addScene("Gameplay", withScreenshotKey<buildGameplay>);
    list.addScene("Shop", withScreenshotKey<buildShop>);
    if (list.sceneCount() == 0) list.addScene("Demo", buildDemo);
}

}  // namespace scenes
