/*
 * Runs the loading screen as a chain of delayed calls: Start arms ObjectOn, which shows the
 * background and arms LoadScene, which starts the load. Update idles until async is set, then
 * drives the bar and the bicycle from its progress.
 */
#include "game/menus/splashTexture.h"

#include "game/menus/ShowHide.h"
#include "game/state/Prefs.h"
#include "platform/ui/Image.h"

namespace game {

void splashTexture::Start() {
    setShown(Fpstext, prefs(*this).GetInt("FPS") == 1);
    levelname = "Shop";
    if (bike) startingPoint = bike->transform().localPosition().x;
    Invoke(&splashTexture::ObjectOn, kPanelDelay);
}

void splashTexture::ObjectOn() {
    setShown(BgPanel, true);
    Invoke(&splashTexture::LoadScene, kLoadDelay);
}

// The engine swaps the loaded scene in as soon as the background load completes.
void splashTexture::LoadScene() { async = engine().scenes().LoadSceneAsync(levelname); }

void splashTexture::Update() {
    if (!async) return;
    const float p = async->progress();
    if (loadingBar) loadingBar->setFillAmount(p);
    if (bike) {
        eng::Transform& t = bike->transform();
        const glm::vec3 at = t.localPosition();
        // Offset from the stored start, so the travel does not add up over frames: progress 0.5
        // gives start + 275.
        t.setLocalPosition({startingPoint + p * kBikeTravel, at.y, at.z});
    }
}

}  // namespace game
