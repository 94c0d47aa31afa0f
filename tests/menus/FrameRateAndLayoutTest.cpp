/*
 * Checks the frame-rate counter, the target frame rate, the wrapping of advert text and the
 * placing of the native advert. Apart from the word-wrap cases, which call a plain function, the
 * tests run on the menu fixture, where a press or an open also steps one frame of 1/20 s. Some
 * tests open real scenes and look objects up by name; others build a few objects by hand so that
 * one component can be driven alone. Static fields carry state between scenes, so the shop test
 * resets them before each of its passes.
 */
#include "MenuFixture.h"
#include "game/ads/AdsManager.h"
#include "game/menus/FpsCounter.h"
#include "game/menus/TargetedFPS.h"
#include "game/menus/customizedPos.h"
#include "game/menus/setTextMeshSas.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace menutest {
namespace {

using FrameRateTest = MenuFixture;

// The stored preference and the counter's own active flag must change on the same tap: three taps
// do nothing, the fourth writes 1, and the seventh writes 0 again.
TEST_F(FrameRateTest, HiddenSwitchTurnsTheCounterOnAtTap4AndOffAtTap7) {
    open(1);
    struct Tap {
        int fps;
        bool shown;
    } taps[] = {{0, false}, {0, false}, {0, false}, {1, true}, {1, true}, {1, true}, {0, false}};
    for (size_t i = 0; i < std::size(taps); ++i) {
        EXPECT_TRUE(press("fpsTrigger"));
        EXPECT_EQ(prefs().GetInt("FPS"), taps[i].fps) << "tap " << i + 1;
        EXPECT_EQ(on("Fpsmeter"), taps[i].shown) << "tap " << i + 1;
    }
}

TEST_F(FrameRateTest, CounterShowsTheRateOverHalfSecondsOfRealTime) {
    open(1);
    auto* meter = find("Fpsmeter");
    // Switched on directly, so the test does not depend on the hidden switch or on the stored
    // preference.
    meter->SetActive(true);
    engine.time().setTimeScale(0.0f);  // a frozen menu still counts
    // 0.6 s is 12 frames, enough to complete one half-second window: 10 frames in 0.5 s give 20.
    // With the time scale at 0, scaled time would never fill that window.
    seconds(0.6);
    EXPECT_EQ(meter->GetComponent<eng::Text>()->text, "20 FPS");
}

TEST_F(FrameRateTest, TargetRateByFlags) {
    struct Case {
        bool mainmenu, gameplay;
        // With both flags set, gameplay wins with 30. With neither, the rate stays at the 45 set
        // at the top of the loop, which is no value the component sets here.
        int target;
    } cases[] = {{true, false, 20}, {false, true, 30}, {true, true, 30}, {false, false, 45}};
    for (const Case& c : cases) {
        engine.app().setTargetFrameRate(45);
        auto& o = engine.CreateObject("fps");
        // The object is inactive while the flags are filled in, so SetActive(true) is what applies
        // them. No frame is stepped, so the rate has to change within that call.
        o.SetActive(false);
        auto& t = o.AddComponent<game::TargetedFPS>();
        t.mainmenu = c.mainmenu;
        t.gameplay = c.gameplay;
        o.SetActive(true);
        EXPECT_EQ(engine.app().targetFrameRate(), c.target);
        o.SetActive(false);
        // Switching off gives 30 in each case, even where 45 had been left alone, and clears both
        // flags. They must be set again before the next activation.
        EXPECT_EQ(engine.app().targetFrameRate(), 30);
        EXPECT_FALSE(t.mainmenu || t.gameplay);
    }
}

TEST(WordWrap, ResolveTextSize) {
    // Longer than the limit of 25, so it fits on no line. Such a word is kept whole on a line of
    // its own instead of being cut.
    const std::string thirty(30, 'w');
    struct Case {
        std::string input;
        int limit;
        std::string wrapped;
    } cases[] = {
        {"Play the best bicycle racing game now on your phone", 25,
         "Play the best bicycle\nracing game now on your\nphone"},
        {"", 25, ""},
        {thirty, 25, thirty},
        {"one  two", 25, "one  two"},
        {thirty + " short", 25, thirty + "\nshort"},
        {"short " + thirty, 25, "short\n" + thirty},
    };
    // In the first case "Play the best bicycle" has 21 characters and " racing" would make 28, so
    // the line breaks there. The double space in "one  two" must survive, as that text needs no
    // break.
    for (const Case& c : cases)
        EXPECT_EQ(game::setTextMeshSas::ResolveTextSize(c.input, c.limit), c.wrapped) << c.input;
}

using LayoutTest = MenuFixture;

TEST_F(LayoutTest, WrapsIntoTheTextMesh) {
    auto& o = engine.CreateObject("Blurb");
    auto& mesh = o.AddComponent<eng::TextMesh>();
    auto& wrap = o.AddComponent<game::setTextMeshSas>();
    wrap.textMesh = mesh;
    wrap.text = "Play the best bicycle racing game now on your phone";
    wrap.setPos();
    EXPECT_EQ(mesh.text, "Play the best bicycle\nracing game now on your\nphone");
}

TEST_F(LayoutTest, DefaultOrientationHangsTheGroupAtTheCamera) {
    auto& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<eng::Camera>();
    cam.transform().setPosition({3.0f, 2.0f, -5.0f});
    cam.transform().setEulerAngles({0.0f, 30.0f, 0.0f});

    // The group starts away from the camera, turned and scaled, so the checks can tell what
    // setPosit overwrites from what it leaves alone.
    auto& group = engine.CreateObject("Group");
    group.transform().setPosition({9.0f, 9.0f, 9.0f});
    group.transform().setEulerAngles({10.0f, 20.0f, 30.0f});
    group.transform().setLocalScale(glm::vec3(2.0f));
    auto& child = engine.CreateObject("Child", &group);
    child.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    auto& place = group.AddComponent<game::customizedPos>();

    ASSERT_EQ(game::AdsManager::nativeAdvancedPos, game::gameResolution::LandScape_Left);
    place.setPosit();
    EXPECT_EQ(group.transform().parent(), &cam.transform());
    const glm::vec3 at = group.transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(3.0f, 2.0f, -5.0f)), 0.0f, 1e-4f);
    const glm::vec3 e = group.transform().eulerAngles();
    // An angle of nearly zero may be read as 359.999, so each is measured to the nearer of 0 and
    // 360. The camera is turned by 30 degrees, yet the group's world rotation must be zero.
    EXPECT_NEAR(glm::length(glm::min(e, glm::vec3(360.0f) - e)), 0.0f, 1e-3f);
    EXPECT_EQ(group.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(engine.log().contains("LandScape_Left"));
}

// In the shop, on a phone as on a desktop: the native advert hangs at the shop's camera with its
// text wrapped, and the ad manager that the boot scene left holds the text.
TEST_F(LayoutTest, TheShopsNativeAdvertIsPlacedAndWritten) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        game::resetClassWideFields();
        engine.app().setDevelopmentRun(!phone);
        open("Boot");
        open("Shop");
        frames(2);
        auto* wrap = component<game::setTextMeshSas>("NativeAdText");
        ASSERT_NE(wrap, nullptr);
        EXPECT_EQ(component<eng::TextMesh>("NativeAdText")->text,
                  game::setTextMeshSas::ResolveTextSize(wrap->text, game::setTextMeshSas::kLineLength));
        // Guards the comparison above, which would also hold for a text too short to need
        // wrapping.
        EXPECT_NE(wrap->textMesh->text.find('\n'), std::string::npos);
        eng::Camera* cam = eng::Camera::main(engine);
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(find("NativeAd")->transform().parent(), &cam->transform());
        ASSERT_NE(game::AdsManager::Instance(engine), nullptr);
        EXPECT_EQ(game::AdsManager::Instance(engine)->nativeAdText.get(), wrap);
    }
}

}  // namespace
}  // namespace menutest
