/*
 * Places a group of on-screen content relative to the main camera. The layout is picked by the
 * orientation held in AdsManager, and the group is parented first because the offsets are local to
 * that parent.
 */
#include "game/menus/customizedPos.h"

#include "platform/render/Camera.h"

namespace game {

const char* customizedPos::nameOf(gameResolution r) {
    switch (r) {
        case gameResolution::LandScape_Left: return "LandScape_Left";
        case gameResolution::LandScape_right: return "LandScape_right";
        case gameResolution::Potrait: return "Potrait";
    }
    return "unknown";
}

// On a device the scene decides when to place the group; a desktop run places it at once.
void customizedPos::Start() {
    if (engine().app().isDevelopmentRun()) setPosit();
}

void customizedPos::setPosit() {
    eng::Transform& t = transform();
    // Without a camera the group keeps its present parent, and the offsets apply to that instead.
    if (eng::Camera* cam = eng::Camera::main(engine()))
        t.SetParent(&cam->transform());
    else
        engine().log().warn("customizedPos: no main camera to hang " + gameObject().name() + " on");

    // Overwrites whatever the scene set in positionSet.
    positionSet = AdsManager::nativeAdvancedPos;
    auto childAt = [&](eng::Transform& parent, int i, const glm::vec3& p) {
        if (i < parent.childCount()) parent.GetChild(i).setLocalPosition(p);
    };
    switch (positionSet) {
        case gameResolution::Potrait:
            t.setLocalPosition({3.84f, -2.93f, 4.9218f});
            t.setLocalScale(glm::vec3(0.7f));
            t.setLocalEulerAngles(glm::vec3(0.0f));
            break;
        case gameResolution::LandScape_right:
            t.setLocalPosition({11.5f, 0.0f, 0.0f});
            // Child offsets add to the group's: at scale 1 and unrotated, the first child lands at
            // x = 11.5 - 3.51 = 7.99.
            childAt(t, 0, {-3.51f, -0.43f, 10.0f});
            childAt(t, 1, {-11.26f, 0.88f, 10.0f});
            // The count is checked here because GetChild(1) is evaluated before childAt can test
            // anything.
            if (t.childCount() > 1) childAt(t.GetChild(1), 0, {5.19f, -3.02f, 0.68999f});
            break;
        case gameResolution::LandScape_Left: t.setLocalPosition(glm::vec3(0.0f)); break;
    }
    engine().log().debug(nameOf(positionSet));
    // World angles, set last, so the group ends aligned to the world axes however the camera is
    // turned.
    t.setEulerAngles(glm::vec3(0.0f));
}

}  // namespace game
