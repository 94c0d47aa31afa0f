#pragma once
#include "platform/engine/Engine.h"

namespace game {

class setTextMeshSas;

enum class gameResolution { LandScape_Left = 0, LandScape_right = 1, Potrait = 2 };

// The second ad manager: long-lived like the ad facade, but every ad operation of it is an empty
// placeholder. It also holds the layout orientation the layout helper reads.
class AdsManager : public eng::Component {
public:
    static inline eng::Ref<AdsManager> _instance;
    static inline gameResolution nativeAdvancedPos = gameResolution::LandScape_Left;

    // The 3D text of a native advert; set in the scene, not used by any operation.
    eng::Ref<setTextMeshSas> nativeAdText;

    // The manager, found among the loaded objects when none is known yet; nullptr when there is none.
    static AdsManager* Instance(eng::Engine& engine);

    void Awake() override;

    // Placeholders: the menus and the race may call them; they change nothing.
    void ShowInterstitial() {}
    void ShowRewardedVideo() {}
    void ShowBanner() {}
    void HideBanner() {}
};

}  // namespace game
