// A keyboard or pad player closes a finished full-screen advert (the pause's video, the shop's
// free-coins video, an interstitial in the race) with Escape or Return, or the pad's B or A, and the
// key never reaches the screen beneath; Tab shows the focus ring on the advert's X.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "ads/AdWorld.h"
#include "game/ads/AdsController.h"
#include "game/ads/Ad_Ids.h"
#include "game/menus/shop.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/LaunchState.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/input/InputSource.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "scenes/BuildList.h"
#include "services/TempFolder.h"

namespace {

// Presses the keys asked for in the next poll.
class KeyPresser : public eng::InputSource {
public:
    std::vector<eng::KeyCode> next;
    eng::InputSnapshot poll(int, eng::Log&) override {
        eng::InputSnapshot s;
        for (eng::KeyCode k : next) {
            s.keysPressed.set(static_cast<size_t>(k));
            s.keysHeld.set(static_cast<size_t>(k));
        }
        next.clear();
        return s;
    }
};

enum class Advert { PauseVideo, ShopVideo, RaceInterstitial };

struct AdvertKeys : ::testing::Test {
    AdvertKeys() {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        auto source = std::make_unique<KeyPresser>();
        keys = source.get();
        eng::installHeadlessServices(engine, std::move(source));
        std::ofstream(dir.path / game::Ad_Ids::kAssetFile) << adstest::configJson({}).dump();
        eng::installDesktopServices(engine, {dir.path, dir.path, false, ""});
        // A window's adverts wait to be closed.
        for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(false);
        scenes::registerBuildList(engine);
        open("Boot");
    }
    ~AdvertKeys() override { game::resetClassWideFields(); }

    void open(const char* scene) {
        engine.scenes().LoadScene(scene);
        run(0.05f);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) engine.step(1.0 / 30.0);
    }
    void key(eng::KeyCode k) {
        keys->next = {k};
        run(0.1f);
    }
    size_t fullScreens() {
        size_t n = 0;
        for (auto* net : eng::engineAdNetworks(engine))
            for (const eng::AdOverlay& o : net->overlays()) n += o.place == eng::AdOverlay::Place::FullScreen;
        return n;
    }
    bool advertUp() { return engine.Find("AdScreen") != nullptr && eng::ui(engine).modalShown(); }

    // Puts the advert up and lets it run until it may be closed.
    void show(Advert a) {
        if (a == Advert::ShopVideo) {
            open("Shop");
            run(1.0f);
            ASSERT_TRUE(eng::ui(engine).pressButton("FreeCoinsButton"));
            ASSERT_TRUE(eng::ui(engine).pressButton("VideoYes"));
        } else {
            open("Gameplay");
            auto* race = engine.FindObjectOfType<game::SimpleGUI>();
            ASSERT_NE(race, nullptr);
            run(a == Advert::PauseVideo ? 1.0f : 4.5f);
            if (a == Advert::PauseVideo) {
                // The first pause of a race brings no advert, the second does.
                race->pause_Func();
                race->resume_Func();
                race->pause_Func();
            } else {
                game::AdsController::Instance(engine)->ShowAdmobInterstitial();
            }
        }
        run(0.1f);
        ASSERT_TRUE(advertUp());
        run(5.5f);  // the video has played; the interstitial's close has come
        ASSERT_NE(engine.Find("AdClose"), nullptr) << "the advert may be closed by now";
    }

    servicestest::TempFolder dir;
    eng::Engine engine;
    KeyPresser* keys = nullptr;
};

TEST_F(AdvertKeys, EveryKeyThatClosesAFinishedAdvertLeavesTheScreenBeneathAsItWas) {
    using K = eng::KeyCode;
    for (Advert a : {Advert::PauseVideo, Advert::ShopVideo, Advert::RaceInterstitial})
        for (K k : {K::Escape, K::Return, K::PadB, K::PadA}) {
            SCOPED_TRACE(std::string("advert ") + std::to_string(int(a)) + ", key " +
                         std::string(eng::keyCodeName(k)));
            game::resetClassWideFields();
            show(a);
            if (HasFatalFailure()) return;
            // Each press closes the advert on top (the quick pauses may have stacked two).
            for (size_t up = fullScreens(); up > 0; --up) {
                key(k);
                EXPECT_EQ(fullScreens(), up - 1);
            }
            EXPECT_FALSE(advertUp());
            run(0.2f);
            switch (a) {
                case Advert::PauseVideo:
                    EXPECT_TRUE(game::SimpleGUI::IsPause) << "the race stays paused behind it";
                    break;
                case Advert::ShopVideo:
                    EXPECT_EQ(engine.scenes().activeName(), "Shop");
                    EXPECT_TRUE(game::shop::isShop);
                    break;
                case Advert::RaceInterstitial:
                    EXPECT_FALSE(game::SimpleGUI::IsPause) << "the key did not pause the race";
                    break;
            }
        }
}

TEST_F(AdvertKeys, AnAdvertStillPlayingIsNotClosedByAKey) {
    open("Shop");
    run(1.0f);
    ASSERT_TRUE(eng::ui(engine).pressButton("FreeCoinsButton"));
    ASSERT_TRUE(eng::ui(engine).pressButton("VideoYes"));
    run(1.0f);
    key(eng::KeyCode::Escape);
    key(eng::KeyCode::Return);
    EXPECT_TRUE(advertUp());
    EXPECT_EQ(engine.scenes().activeName(), "Shop");
}

TEST_F(AdvertKeys, TabShowsTheRingOnTheCloseButtonAboveTheAdvert) {
    show(Advert::ShopVideo);
    if (HasFatalFailure()) return;
    key(eng::KeyCode::Tab);
    eng::Button* focused = eng::ui(engine).focus().focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->gameObject().name(), "AdClose");
    EXPECT_TRUE(eng::ui(engine).focus().ringShown());
    // Roots are drawn in the order they were made: the ring must come after the advert.
    int ring = -1, advert = -1;
    for (size_t i = 0; i < engine.objects().size(); ++i) {
        const eng::GameObject& o = *engine.objects()[i];
        if (o.destroyPending() || o.transform().parent()) continue;
        if (o.name() == "UIFocusRing" && o.activeSelf()) ring = static_cast<int>(i);
        if (o.name() == "AdOverlay") advert = static_cast<int>(i);
    }
    ASSERT_GE(advert, 0);
    EXPECT_GT(ring, advert);
    key(eng::KeyCode::Return);
    EXPECT_FALSE(advertUp());
}

}  // namespace
