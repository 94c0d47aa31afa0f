// Every screen of the game measured as a phone player meets it: each button that can be pressed is
// at least a fingertip (44x44 CSS pixels) and clear of the other buttons, each text is legible (12
// CSS pixels) and on the screen, at a large and a small phone's screen, held sideways; a desktop
// window keeps the look it is drawn with; a screen that changes size takes the form of the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "game/ads/AdsController.h"
#include "game/ads/Ad_Ids.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/Ghosts.h"
#include "game/replay/Replay.h"
#include "game/state/Prefs.h"
#include "game/state/LaunchState.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/input/InputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UISystem.h"
#include "racecontrol/RaceFixture.h"
#include "scenes/BuildList.h"
#include "services/TempFolder.h"

namespace {

constexpr float kFingertip = 44.0f;
constexpr float kLegible = eng::Text::kPhoneLegibleCss;

struct Screen {
    int width, height;
    bool touch;
};
constexpr Screen kBigPhone{844, 390, true};
constexpr Screen kSmallPhone{568, 320, true};

struct Box {
    std::string name;
    eng::Rect css;  // CSS pixels, origin bottom-left
};

bool overlap(const eng::Rect& a, const eng::Rect& b, float slack = 0.5f) {
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() && b.y + slack < a.yMax();
}

class ScreenWorld : public ::testing::Test {
protected:
    ScreenWorld() {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        auto source = std::make_unique<racetest::BackKeySource>();
        keys = source.get();
        eng::installHeadlessServices(engine, std::move(source));
        std::ofstream(dir.path / game::Ad_Ids::kAssetFile) << adstest::configJson({}).dump();
        eng::installDesktopServices(engine, {dir.path, dir.path, false, ""});
        for (auto* n : eng::engineAdNetworks(engine)) n->setAutoDismiss(false);
        keepARaceOfLevel1();
        scenes::registerBuildList(engine);
    }
    // A cleared level 1, so that its races bring the ghost and the end screens their line about it.
    void keepARaceOfLevel1() {
        game::ReplayHeader h;
        h.scene = "Gameplay";
        h.random = std::make_pair(uint64_t{1}, uint64_t{2});
        h.physics = 0.0;
        h.best = 30.0;
        h.prefs["EnvNumber"] = int32_t{1};
        h.prefs["CycleCount"] = int32_t{1};
        std::filesystem::create_directories(dir.path / "replays");
        std::ofstream(dir.path / "replays" / "level-1.replay")
            << h.lines() << "1 pose 0 -11 0 0\n900 pose 30 -11 0 500\n900 end\n";
        engine.addService(std::make_unique<game::Ghosts>(dir.path / "replays"));
    }
    ~ScreenWorld() override { game::resetClassWideFields(); }

    void use(const Screen& s) {
        engine.app().setScreenSize(s.width, s.height);
        engine.app().setTouchScreen(s.touch);
    }
    void open(const char* scene) {
        engine.scenes().LoadScene(scene);
        run(0.1f);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) engine.step(1.0 / 30.0);
    }
    void press(const char* name) {
        ASSERT_TRUE(eng::ui(engine).pressButton(name)) << name;
        run(0.1f);
    }
    void back() {
        keys->pressNext = true;
        run(0.1f);
    }
    // An object of the scene by its name, shown or not.
    eng::GameObject& object(const std::string& name) {
        for (const auto& o : engine.objects())
            if (o->name() == name && !o->destroyPending()) return *o;
        throw std::runtime_error("no object " + name);
    }
    game::SimpleGUI& race() { return *engine.FindObjectOfType<game::SimpleGUI>(); }

    eng::Rect css(const eng::Rect& r) {
        const float k = engine.app().pixelsPerCssPixel();
        return {r.x / k, r.y / k, r.w / k, r.h / k};
    }
    // A button as large as the canvas: the shade that takes the taps around a dialog or an advert.
    bool backdrop(const eng::Button& b) {
        const float canvas = eng::Canvas::scaleFor(engine.app(), eng::Canvas::kReferenceResolution);
        const eng::Rect r = b.screenRect();
        return r.w >= 1200.0f * canvas && r.h >= 650.0f * canvas;
    }
    // The buttons a finger can press now: usable and on top at their middle. A backdrop that takes
    // the taps around a dialog (as large as the screen) is no button to aim at.
    std::vector<Box> pressable() {
        std::vector<Box> out;
        const float h = static_cast<float>(engine.app().screenHeight());
        auto& ui = eng::ui(engine);
        for (eng::Button* b : ui.buttonsInSceneOrder()) {
            const eng::Rect r = b->screenRect();
            if (!b->usable() || ui.buttonAt(r.center()) != b || backdrop(*b)) continue;
            out.push_back({b->gameObject().name(), css(r)});
        }
        // The race's push and brake pads, painted by the immediate-mode GUI (y down there).
        for (const auto& p : eng::gui(engine).drawnButtons())
            out.push_back({"pad:" + p.label, css({p.rect.x, h - p.rect.yMax(), p.rect.w, p.rect.h})});
        return out;
    }
    // The texts on the screen now, with a box round their letters (about 0.62 of the font size a
    // letter in the game's bold font) and their size on the screen.
    struct Words {
        std::string name, text;
        eng::Rect ink;
        float size;
        bool onButton;
    };
    std::vector<Words> texts() {
        // The screen UI in the order it is painted, and what covers the whole canvas: an opaque
        // backdrop hides what was painted before it but its own parts; a dialog's shade hides what
        // was painted before the dialog.
        std::vector<const eng::GameObject*> order;
        std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
            if (o.destroyPending() || !o.activeInHierarchy()) return;
            order.push_back(&o);
            for (const eng::Transform* c : o.transform().children()) walk(c->gameObject());
        };
        for (const auto& o : engine.objects())
            if (!o->transform().parent()) walk(*o);
        const float canvas = eng::Canvas::scaleFor(engine.app(), eng::Canvas::kReferenceResolution);
        std::vector<std::pair<size_t, const eng::Transform*>> covers;
        for (size_t i = 0; i < order.size(); ++i) {
            const auto* img = order[i]->GetComponent<eng::Image>();
            const auto* button = order[i]->GetComponent<eng::Button>();
            const eng::UIElement* e = img ? static_cast<const eng::UIElement*>(img) : button;
            if (!e || !e->enabled()) continue;
            const eng::Rect r = e->screenRect();
            if (r.w < 1200.0f * canvas || r.h < 650.0f * canvas) continue;
            if (button && order[i]->transform().parent()) covers.emplace_back(i, order[i]->transform().parent());
            else if (img && img->color.w >= 0.9f) covers.emplace_back(i, &order[i]->transform());
        }
        auto within = [](const eng::Transform* t, const eng::Transform* group) {
            for (; t; t = t->parent())
                if (t == group) return true;
            return false;
        };

        std::vector<Words> out;
        for (size_t i = 0; i < order.size(); ++i) {
            const eng::GameObject* o = order[i];
            const auto* t = o->GetComponent<eng::Text>();
            if (!t || !t->enabled() || t->text.empty() || t->color.w <= 0.05f) continue;
            bool hidden = false;
            for (const auto& [at, group] : covers) hidden = hidden || (at > i && !within(&o->transform(), group));
            if (hidden) continue;
            const float px = t->screenFontSize();
            const eng::Rect r = t->screenRect();
            size_t longest = 0, lines = 1, run = 0;
            for (char c : t->text) {
                if (c == '\n') ++lines, run = 0;
                else longest = std::max(longest, ++run);
            }
            const float inkW = std::min(r.w, 0.62f * px * static_cast<float>(longest));
            const float inkH = std::min(r.h, px * static_cast<float>(lines));
            const glm::vec2 c = r.center();
            bool onButton = false;
            for (const eng::Transform* p = &o->transform(); p && !onButton; p = p->parent())
                onButton = p->gameObject().GetComponent<eng::Button>() != nullptr;
            out.push_back({o->name(), t->text, css({c.x - inkW / 2, c.y - inkH / 2, inkW, inkH}),
                           px / engine.app().pixelsPerCssPixel(), onButton});
        }
        return out;
    }

    // Ends the full-screen adverts on show (closed or skipped as soon as they let themselves be).
    void endAdverts() {
        for (int i = 0; i < 400 && eng::ui(engine).modalShown(); ++i) {
            for (auto* n : eng::engineAdNetworks(engine))
                for (const eng::AdOverlay& o : n->overlays()) {
                    if (o.canSkip) n->skipOverlay(o.id);
                    else if (o.canClose) n->closeOverlay(o.id);
                }
            engine.step(1.0 / 30.0);
        }
        ASSERT_FALSE(eng::ui(engine).modalShown()) << "an advert stays up";
    }

    // Checks the screen on show, with no advert over it unless it is one; `seen` gathers the
    // names of the buttons met.
    void checkScreen(const std::string& screen, std::set<std::string>* seen = nullptr, bool advert = false) {
        if (!advert) endAdverts();
        SCOPED_TRACE(screen + " at " + std::to_string(engine.app().screenWidth()) + "x" +
                     std::to_string(engine.app().screenHeight()));
        const std::vector<Box> buttons = pressable();
        const float W = engine.app().screenWidth() / engine.app().pixelsPerCssPixel();
        const float H = engine.app().screenHeight() / engine.app().pixelsPerCssPixel();
        const bool table = std::getenv("BIKERACE_LAYOUT_TABLE") != nullptr;
        for (const Box& b : buttons) {
            if (seen) seen->insert(b.name);
            if (table)
                std::printf("button %dx%d %s %s %.0fx%.0f\n", engine.app().screenWidth(), engine.app().screenHeight(),
                            screen.c_str(), b.name.c_str(), b.css.w, b.css.h);
            EXPECT_GE(std::min(b.css.w, b.css.h), kFingertip - 0.01f) << b.name << " is " << b.css.w << "x" << b.css.h;
            // The pads reach past the screen's edges by their drawing.
            EXPECT_TRUE(b.name.rfind("pad:", 0) == 0 ||
                        (b.css.x >= -0.5f && b.css.y >= -0.5f && b.css.xMax() <= W + 0.5f && b.css.yMax() <= H + 0.5f))
                << b.name << " leaves the screen";
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlap(buttons[i].css, buttons[j].css)) << buttons[i].name << " overlaps " << buttons[j].name;
        for (const Words& t : texts()) {
            if (table) {
                std::printf("text %dx%d %s %s %.1f\n", engine.app().screenWidth(), engine.app().screenHeight(),
                                   screen.c_str(), t.name.c_str(), t.size);
            }
            EXPECT_GE(t.size, kLegible - 0.01f) << t.name << " \"" << t.text << "\"";
            EXPECT_TRUE(t.ink.x >= -0.5f && t.ink.y >= -0.5f && t.ink.xMax() <= W + 0.5f && t.ink.yMax() <= H + 0.5f)
                << t.name << " \"" << t.text << "\" leaves the screen";
            if (t.onButton) continue;
            for (const Box& b : buttons) {
                if (b.name.rfind("pad:", 0) == 0) continue;
                EXPECT_FALSE(overlap(t.ink, b.css, 1.0f)) << b.name << " covers " << t.name << " \"" << t.text << "\"";
            }
        }
    }

    // Every screen of the game, reached as the game reaches it.
    void everyScreen(std::set<std::string>& seen) {
        open("Boot");
        checkScreen("boot", &seen);
        run(2.0f);
        open("Loading");
        checkScreen("loading", &seen);
        open("MainMenu");
        run(1.0f);
        checkScreen("main menu", &seen);
        press("SettingsButton");
        checkScreen("settings", &seen);
        press("soundOnObj");  // the OFF switches take their places
        press("MusicOnObj");
        press("GhostOnObj");
        checkScreen("settings, sound, music and ghost off", &seen);
        press("GhostOffObj");
        press("ResetButton");
        checkScreen("erase progress?", &seen);
        press("ResetNo");
        press("CloseSettings");
        back();
        checkScreen("quit?", &seen);
        press("NoButton");

        open("Shop");
        run(1.5f);
        checkScreen("bike shop", &seen);
        press("next_arrow");
        run(1.5f);
        checkScreen("bike shop, bicycle 2", &seen);
        press("buy_Btn2");  // with no coins
        run(0.5f);           // the notice pops up
        checkScreen("not enough coins", &seen);
        press("nocash");
        press("FreeCoinsButton");
        checkScreen("free coins?", &seen);
        press("VideoNo");
        object("InternetPanel").SetActive(true);
        checkScreen("no video", &seen);
        press("InternetOk");
        press("prev_arrow");
        run(1.5f);
        press("next_Btn");
        checkScreen("mode screen", &seen);
        object("WatchButton").SetActive(true);  // as a kept best race brings it
        checkScreen("mode screen with a kept race", &seen);

        open("Gameplay");
        run(5.0f);  // past the start lights: the pads are up
        checkScreen("race", &seen);
        race().pause_Func();
        run(0.1f);
        checkScreen("pause", &seen);
        race().resume_Func();
        run(0.5f);
        game::SimpleGUI::isStop = true;  // the rider's death blow
        game::SimpleGUI::isRevive = true;
        run(0.5f);
        checkScreen("revive", &seen);
        race().VideoPanel->SetActive(true);
        checkScreen("watch a video?", &seen);
        race().VideoPanel->SetActive(false);

        // The end screens, as the race's end brings them, in a level with a kept race.
        game::prefs(engine).SetInt("EnvNumber", 1);
        open("Gameplay");
        run(5.0f);
        game::SimpleGUI::isGameOver = true;
        run(5.0f);
        checkScreen("game over", &seen);
        open("Gameplay");
        run(5.0f);
        game::SimpleGUI::isLevelclear = true;
        // The clear brings an interstitial a few seconds on, closable soon after.
        for (int i = 0; i < 24 && !engine.Find(eng::AdOverlayPresenter::kCloseButton); ++i) run(0.5f);
        checkScreen("interstitial", &seen, true);
        checkScreen("level clear", &seen);
        // Measured with the ghost's line on it.
        eng::GameObject* said = race().LvlClearPanel->findChild("GhostComparison");
        EXPECT_TRUE(said && !said->GetComponent<eng::Text>()->text.empty());
        game::AdsController::Instance(engine)->Rewarded_Video();
        run(1.0f);
        checkScreen("rewarded video", &seen, true);
    }

    servicestest::TempFolder dir;
    eng::Engine engine;
    racetest::BackKeySource* keys = nullptr;
};

class PhoneScreens : public ScreenWorld, public ::testing::WithParamInterface<Screen> {};

TEST_P(PhoneScreens, EveryButtonIsAFingertipAndEveryTextLegible) {
    const Screen s = GetParam();
    use(s);
    ASSERT_TRUE(engine.app().phoneLayout());
    std::set<std::string> seen;
    everyScreen(seen);
    // The walk met what it is there to measure.
    for (const char* name : {"PlayButton", "SettingsButton", "soundOnObj", "soundOffObj", "RateButton", "StoreButton",
                             "PrivacyButton", "MusicOffObj", "GhostOnObj", "GhostOffObj", "ResetYes", "YesButton", "BackButton", "FreeCoinsButton", "next_arrow",
                             "next_Btn", "buy_Btn2", "nocash", "InternetOk", "InternetRetry", "ModeBackButton", "WatchButton", "Level1", "KnockoutButton", "PauseButton",
                             "CameraButton", "BoostButton", "ResumeButton", "ReviveButton", "CloseButton",
                             "RestartButton", "NextButton", eng::AdOverlayPresenter::kCloseButton,
                             eng::AdOverlayPresenter::kSkipButton})
        EXPECT_TRUE(seen.count(name)) << name << " was not measured";
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreens, ::testing::Values(kBigPhone, kSmallPhone),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

using ScreenChange = ScreenWorld;

TEST_F(ScreenChange, TheShopFollowsTheScreenItIsShownOn) {
    constexpr Screen kWindow{1280, 720, false};
    use(kWindow);
    open("Boot");
    run(2.0f);
    open("Shop");
    run(1.0f);
    auto rect = [&](const char* name) { return engine.Find(name)->GetComponent<eng::Button>()->screenRect(); };
    auto expectAsDrawn = [&] {
        // The window's look: the layout as drawn for 1280x720.
        const eng::Rect back = rect("BackButton");
        EXPECT_NEAR(back.w, 170.0f, 0.01f);
        EXPECT_NEAR(back.h, 62.0f, 0.01f);
        EXPECT_NEAR(back.center().x, 640.0f - 540.0f, 0.01f);
        EXPECT_NEAR(back.center().y, 360.0f + 315.0f, 0.01f);
    };
    expectAsDrawn();
    for (const Screen& s : {kBigPhone, kSmallPhone}) {
        use(s);
        run(0.1f);
        for (const char* name : {"BackButton", "FreeCoinsButton", "next_arrow"}) {
            const eng::Rect r = css(rect(name));
            EXPECT_GE(std::min(r.w, r.h), kFingertip - 0.01f) << name << " at " << s.width << "x" << s.height;
        }
    }
    // A tablet's screen is touched, and keeps the window's layout.
    use({1366, 1024, true});
    run(0.1f);
    EXPECT_NEAR(rect("BackButton").h, 62.0f * 1366.0f / 1280.0f, 0.01f);
    use(kWindow);
    run(0.1f);
    expectAsDrawn();
}

}  // namespace

namespace {

// Where the scene's main camera draws a box of the world on the screen (pixels, origin bottom-left).
eng::Rect onScreen(eng::Engine& engine, const glm::mat4& toWorld, const eng::Bounds& b) {
    const eng::Camera* cam = eng::Camera::main(engine);
    const float w = static_cast<float>(engine.app().screenWidth()), h = static_cast<float>(engine.app().screenHeight());
    const glm::mat4 m = cam->projection(w / h) * cam->view() * toWorld;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = m * glm::vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z, 1.0f);
        const glm::vec2 s{(p.x / p.w * 0.5f + 0.5f) * w, (p.y / p.w * 0.5f + 0.5f) * h};
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

using TallScreens = ScreenWorld;

// On a tablet's 4:3 the showroom keeps its place beside the shop's texts, as on the 16:9 it is
// drawn for, and on the phones' layout too: the rider stays clear of "BIKE SHOP", the
// cross-promotion lines above the dark band at the bottom, and the bars reach the screen's edges.
TEST_F(TallScreens, TheShopKeepsItsRiderAndTextsApartOnEveryScreen) {
    for (const Screen& s : {Screen{1280, 720, false}, Screen{1366, 1024, true}, Screen{1024, 768, true}, Screen{1280, 1024, false},
                            kBigPhone, kSmallPhone}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        use(s);
        open("Boot");
        run(2.0f);
        open("Shop");
        run(2.0f);

        eng::Rect rider{0.0f, 0.0f, 0.0f, 0.0f};
        bool first = true;
        std::function<void(const eng::Transform&)> walk = [&](const eng::Transform& t) {
            if (const auto* r = t.gameObject().GetComponent<eng::MeshRenderer>(); r && r->mesh) {
                const eng::Rect b = onScreen(engine, t.localToWorldMatrix(), r->mesh->bounds);
                if (first) rider = b;
                const float x0 = std::min(rider.x, b.x), y0 = std::min(rider.y, b.y);
                rider = {x0, y0, std::max(rider.xMax(), b.xMax()) - x0, std::max(rider.yMax(), b.yMax()) - y0};
                first = false;
            }
            for (const eng::Transform* c : t.children()) walk(*c);
        };
        walk(engine.Find("ShopPlayer")->transform());
        ASSERT_FALSE(first) << "no rider on display";

        // "BIKE SHOP" in its letters (about 0.62 of the font size a letter).
        const auto* title = engine.Find("shopPanel")->transform().Find("Title")->gameObject().GetComponent<eng::Text>();
        const eng::Rect box = title->screenRect();
        const float inkW = 0.62f * title->screenFontSize() * static_cast<float>(title->text.size());
        const eng::Rect ink{box.center().x - inkW / 2, box.center().y - title->screenFontSize() / 2, inkW, title->screenFontSize()};
        EXPECT_FALSE(overlap(rider, ink)) << "the rider (top " << rider.yMax() << ") covers the title (bottom " << ink.y << ")";

        const eng::GameObject* words = engine.Find("NativeAdText");
        const auto* mesh = words->GetComponent<eng::TextMesh>();
        ASSERT_FALSE(mesh->text.empty());
        const eng::Rect lines = onScreen(engine, glm::mat4(1.0f), mesh->bounds());
        const eng::Rect band = engine.Find("BottomBar")->GetComponent<eng::Image>()->screenRect();
        EXPECT_GT(lines.y, band.yMax()) << "the cross-promotion's last line reaches the dark band";
        EXPECT_NEAR(band.y, 0.0f, 0.5f) << "the bottom bar stops short of the screen's edge";
        const eng::Rect top = engine.Find("TopBar")->GetComponent<eng::Image>()->screenRect();
        EXPECT_NEAR(top.yMax(), static_cast<float>(s.height), 0.5f) << "the top bar stops short of the screen's edge";
    }
}

}  // namespace
