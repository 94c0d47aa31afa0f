// Build index 0: the maker's splash while the ad networks start, then the main menu.
#include <algorithm>

#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InitializeAds.h"
#include "game/menus/TargetedFPS.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
constexpr float kSplashSeconds = 1.5f;
}

void buildBoot(eng::Engine& engine) {
    kit::camera(engine, {0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, kit::colour::kInk);

    auto& boot = engine.CreateObject("InitializeAds");
    auto& ads = boot.AddComponent<game::InitializeAds>();
    boot.AddComponent<game::TargetedFPS>().mainmenu = true;

    // Adverts: the ad facade and the second ad manager live on from here across every scene load;
    // the copies a later visit of this scene brings remove themselves.
    engine.CreateObject("AdsController").AddComponent<game::AdsController>();
    engine.CreateObject("AdsManager").AddComponent<game::AdsManager>();

    auto& ui = kit::canvas(engine);
    kit::reach(kit::image(engine, ui, "Background", {0.0f, 0.0f}, {1280.0f, 720.0f}, kit::colour::kWhite,
                                  kit::gradientTexture(engine, "BootBackground", {0.04f, 0.05f, 0.09f, 1.0f}, {0.09f, 0.12f, 0.22f, 1.0f}))
                           .gameObject(),
               kit::kAllEdges);
    auto& logo = kit::group(engine, ui, "Logo");
    auto& badge = kit::image(engine, logo, "Badge", {0.0f, 40.0f}, {360.0f, 220.0f}, kit::colour::kOrange);
    kit::rounded(engine, badge, 30.0f, kit::Face::Raised);
    kit::image(engine, logo, "Emblem", {0.0f, 84.0f}, {120.0f, 90.0f}, kit::colour::kWhite,
               kit::bicyclePicture(engine, kit::colour::kWhite, kit::colour::kInk));
    kit::shadowedText(engine, logo, "Maker", "QUILLFEN", {0.0f, 2.0f}, {330.0f, 80.0f}, 52, kit::colour::kWhite, 3.0f);
    kit::text(engine, logo, "Presents", "presents", {0.0f, -130.0f}, {400.0f, 50.0f}, 30, {0.75f, 0.78f, 0.85f, 1.0f});

    // The splash grows in; the event at its end opens the main menu.
    eng::Ref<game::InitializeAds> opener(ads);
    auto& splash = logo.AddComponent<eng::Animation>();
    splash.AddClip({"Splash", kSplashSeconds,
                    [opener](eng::GameObject& root, float t) {
                        const float grow = std::min(1.0f, 0.6f + t / kSplashSeconds);
                        root.transform().setLocalScale(glm::vec3(grow));
                        if (t >= kSplashSeconds && opener) opener->LoadMainMenu();
                    },
                    eng::WrapMode::Once});
    splash.setDefaultClip("Splash");
}

}  // namespace scenes
