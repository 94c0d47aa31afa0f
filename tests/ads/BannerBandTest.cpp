// Every screen that shows a banner keeps the banner's band clear: no text or button of the game's
// real screens lies under a banner of the desktop's simulated networks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "game/ads/Ad_Ids.h"
#include "game/menus/shop.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/LaunchState.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/BuildList.h"
#include "services/TempFolder.h"

namespace {

// Both comparisons are strict, so rectangles that merely share an edge do not overlap: one
// spanning y 0 to 50 and another starting at y 50 give false, since 50 < 50 fails. A button may
// therefore sit flush against a banner.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Builds a desktop game on headless services, loads a screen with its banners and lists what they
// cover. The class-wide fields are reset before and after each test because they outlive the
// engine and would carry over into the next one.
struct BannerBand : ::testing::Test {
    BannerBand() {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        eng::installHeadlessServices(engine);
        std::ofstream(dir.path / game::Ad_Ids::kAssetFile) << adstest::configJson({}).dump();
        eng::installDesktopServices(engine, {dir.path, dir.path, false, ""});
        // The networks exist once the desktop services are installed, so this has to come after
        // that call.
        for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(false);
        scenes::registerBuildList(engine);
    }
    ~BannerBand() override { game::resetClassWideFields(); }

    void run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame instead of cutting off: 0.2 s
        // at 30 frames a second is 6 steps.
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) engine.step(1.0 / 30.0);
    }
    void open(const char* scene) {
        engine.scenes().LoadScene(scene);
        run(1.0f);  // the banners have loaded and show
    }

    // Starts at the object itself and climbs through its parents, so a text or button nested at
    // any depth inside an advert is left out of the check.
    static bool inAdvert(const eng::GameObject& o) {
        for (const eng::Transform* t = &o.transform(); t; t = t->parent())
            if (t->gameObject().name() == eng::AdOverlayPresenter::kRootName) return true;
        return false;
    }
    // The game's texts and buttons that lie under a banner, by name.
    std::vector<std::string> covered() {
        std::vector<eng::Rect> banners;
        for (auto* b : engine.FindObjectsOfType<eng::Image>())
            if (b->gameObject().name() == "AdBanner") banners.push_back(b->screenRect());
        // Without a banner on the screen nothing could be covered, and the test would pass without
        // having checked a thing.
        EXPECT_FALSE(banners.empty());
        std::vector<std::string> out;
        auto check = [&](const eng::UIElement& e) {
            if (inAdvert(e.gameObject()) || !e.isActiveAndEnabled()) return;
            const eng::Rect r = e.screenRect();
            if (r.w >= 1280.0f && r.h >= 720.0f) return;  // a backdrop that takes the taps
            // An element is added once for each banner it touches, so one that lies under two
            // banners is named twice.
            for (const eng::Rect& b : banners)
                if (overlap(e.screenRect(), b)) out.push_back(e.gameObject().name());
        };
        for (auto* t : engine.FindObjectsOfType<eng::Text>()) check(*t);
        for (auto* b : engine.FindObjectsOfType<eng::Button>()) check(*b);
        return out;
    }

    // Declared before the engine and so destroyed after it: the folder outlives the services that
    // were given its path.
    servicestest::TempFolder dir;
    eng::Engine engine;
};

TEST_F(BannerBand, NoTextOrButtonLiesUnderABanner) {
    using Screen = std::pair<const char*, std::function<void()>>;
    // Looked up again at each call, since several entries load Gameplay anew and a kept pointer
    // would belong to an earlier load.
    auto race = [&] { return engine.FindObjectOfType<game::SimpleGUI>(); };
    // The order matters: the mode screen entry loads no scene and calls BoolOff on the shop that
    // the entry before it opened.
    const std::vector<Screen> screens = {
        {"main menu", [&] { open("Boot"); open("MainMenu"); }},
        {"bike shop", [&] { open("Shop"); }},
        {"mode screen", [&] { game::shop::instance->BoolOff(); run(0.2f); }},
        {"pause", [&] { open("Gameplay"); run(4.0f); race()->pause_Func(); run(0.2f); }},
        {"game over", [&] { open("Gameplay"); race()->gmOvrpanel->SetActive(true); race()->load4(); run(0.2f); }},
        {"level clear", [&] { open("Gameplay"); race()->LvlClearPanel->SetActive(true); race()->load4(); run(0.2f); }},
    };
    for (const auto& [name, show] : screens) {
        SCOPED_TRACE(name);
        show();
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // names of the covered elements.
        EXPECT_EQ(covered(), std::vector<std::string>{});
    }
}

}  // namespace
