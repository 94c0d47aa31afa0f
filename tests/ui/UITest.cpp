/*
 * Covers the UI from values to interaction: fill amounts, element rectangles, the GUI button drawn
 * in passes, scene buttons hit by touch or mouse, presses by name, and text bounds. The
 * interaction tests write into the rig's fake input state and then step the engine, which turns
 * the difference between frames into presses and releases. A press and its release therefore need
 * a step each, or the engine sees only the later state. Clicks are counted in locals or
 * components, so a test can also prove that nothing fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/FakeInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UISystem.h"

using namespace eng;

namespace {

// The results of ui() and gui() are dropped: the calls are there for their effect on the engine,
// before a test builds its scene.
struct Rig : FakeInputRig {
    Rig() {
        ui(engine);
        gui(engine);
    }
    // Replaces the whole touch list, so the rig has one finger at a time. A gesture must keep the
    // same id from touch to lift.
    void touch(int id, glm::vec2 at) { source->state.touches = {{id, at, RawTouch::State::Down}}; }
    void lift(int id, glm::vec2 at) { source->state.touches = {{id, at, RawTouch::State::Lifted}}; }
};

// A target for bound handlers. level() keeps its last argument, which tells the test which of
// several buttons was pressed.
struct Counter : Component {
    int clicks = 0;
    int lastLevel = 0;
    void hit() { ++clicks; }
    void level(int n) { lastLevel = n; }
};

}  // namespace

TEST(UIImage, FillAmountIsClampedToZeroOne) {
    Engine engine;
    auto& img = engine.CreateObject("bar").AddComponent<Image>();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN has its own case because it compares false with everything and can slip through a plain
    // min/max clamp; it must come out as 0.
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f},
                 {std::nanf(""), 0.0f}, {inf, 1.0f}, {-inf, 0.0f}};
    for (const auto& c : cases) {
        img.setFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.out) << "fill " << c.in;
    }
}

TEST(UIElementRect, PlacedFromParentCentresAndScaledFromTheReferenceScreen) {
    Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine.CreateObject("panel", &canvas);
    panel.transform().setLocalPosition({100, 50, 0});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& marker = engine.CreateObject("marker", &panel);
    // The parent's scale applies to the offset and to the size: -280 becomes -140 and 40x20
    // becomes 20x10. At 1280x720 the lower left corner is then (740 - 140 - 10, 410 - 5) = (590,
    // 405).
    marker.transform().setLocalPosition({-280, 0, 0});
    auto& m = marker.AddComponent<UIElement>();
    m.size = {40, 20};

    const struct {
        int w, h;
        Rect expect;
    } screens[] = {
        // 1280x720: canvas centre (640, 360); panel at (740, 410) with scale 0.5.
        {1280, 720, {740 - 140 - 10, 410 - 5, 20, 10}},
        // Twice the reference: everything doubles.
        {2560, 1440, {1280 + 200 - 280 - 20, 720 + 100 - 10, 40, 20}},
        // Wider than the reference: height decides, the layout stays centred.
        {1600, 720, {800 + 100 - 140 - 10, 410 - 5, 20, 10}},
    };
    // Only the screen size changes between cases and no frame is stepped, so screenRect() has to
    // follow the new size at once.
    for (const auto& s : screens) {
        engine.app().setScreenSize(s.w, s.h);
        const Rect r = m.screenRect();
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_FLOAT_EQ(r.x, s.expect.x);
        EXPECT_FLOAT_EQ(r.y, s.expect.y);
        EXPECT_FLOAT_EQ(r.w, s.expect.w);
        EXPECT_FLOAT_EQ(r.h, s.expect.h);
    }
}

namespace {

// Draws the push area as the rider does (GUI coordinates) and counts what it sees.
struct PushArea : Component {
    // In GUI coordinates y grows downwards, so this covers y from 460.8 to 560.8, counted from the
    // top.
    Rect rect{1075.2f, 460.8f, 179.2f, 100};  // right edge, lower part of a 1280x720 screen
    int clicks = 0;
    int passes = 0;
    // Runs once per pass, not once per frame, so passes can grow by two in a frame while clicks
    // may grow by one at most.
    void OnGUI() override {
        ++passes;
        if (gui(engine()).Button(rect, "", GUIStyle{})) ++clicks;
    }
};

}  // namespace

TEST(GUIButton, ClickNeedsBeginAndReleaseInsideInGuiCoordinates) {
    Rig rig;
    auto& area = rig.engine.CreateObject("rider").AddComponent<PushArea>();
    const float H = 720;
    // GUI (1100, 500) is bottom-left (1100, H - 500).
    const glm::vec2 inside{1100, H - 500};
    // This is GUI y 300, above the area's top edge at 460.8. With x unchanged, only the height
    // decides.
    const glm::vec2 outside{1100, H - 300};
    // The same numbers read without flipping would be outside.
    ASSERT_FALSE(area.rect.Contains({inside.x, inside.y}));

    rig.step();
    EXPECT_EQ(area.passes, 1);  // nothing happened: one pass

    rig.touch(0, inside);
    rig.step();
    EXPECT_EQ(area.passes, 3);  // a touch began: layout and event pass
    EXPECT_EQ(area.clicks, 0);
    // Two passes ran in this frame, yet the list holds the button once.
    const auto& drawn = gui(rig.engine).drawnButtons();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].held);
    EXPECT_EQ(drawn[0].rect.x, area.rect.x);

    rig.step();  // held still: no event
    EXPECT_EQ(area.passes, 4);
    rig.lift(0, inside);
    rig.step();
    EXPECT_EQ(area.clicks, 1);  // once, although the frame had two passes
    // The release is an event like the touch, so it gets a second pass as well.
    EXPECT_EQ(gui(rig.engine).passCount(), 2);
    rig.step();
    EXPECT_EQ(area.clicks, 1);

    // Began outside, released inside; began inside, released outside: no click.
    const glm::vec2 paths[][2] = {{outside, inside}, {inside, outside}};
    for (const auto& path : paths) {
        // The finger begins at one point, is seen down at the other a frame later and is lifted
        // there. The last step finishes the gesture before the next path reuses the id.
        rig.touch(1, path[0]);
        rig.step();
        rig.touch(1, path[1]);
        rig.step();
        rig.lift(1, path[1]);
        rig.step();
        rig.step();
    }
    EXPECT_EQ(area.clicks, 1);

    // The mouse clicks too.
    rig.source->state.mousePosition = inside;
    // A mouse click is a frame with the button held followed by one without it.
    rig.source->state.mouseHeld[0] = true;
    rig.step();
    rig.source->state.mouseHeld[0] = false;
    rig.step();
    EXPECT_EQ(area.clicks, 2);
}

TEST(GUIButton, OutsideAGuiPassItIsIgnored) {
    Rig rig;
    // No step is running, so this call comes from outside any OnGUI: it returns false, logs the
    // reason and records no drawn button.
    EXPECT_FALSE(gui(rig.engine).Button({0, 0, 10, 10}, "x", {}));
    EXPECT_TRUE(rig.engine.log().contains("outside a GUI pass"));
    EXPECT_TRUE(gui(rig.engine).drawnButtons().empty());
}

TEST(UIButtonHits, TouchReleasedOnTheButtonItBeganOnClicksTheTopmost) {
    Rig rig;
    auto& counter = rig.engine.CreateObject("handlers").AddComponent<Counter>();
    GameObject& canvas = rig.engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto makeButton = [&](const char* name, glm::vec3 at) -> Button& {
        GameObject& o = rig.engine.CreateObject(name, &canvas);
        o.transform().setLocalPosition(at);
        auto& b = o.AddComponent<Button>();
        b.size = {200, 100};
        return b;
    };
    Button& below = makeButton("below", {0, 0, 0});
    Button& above = makeButton("above", {50, 0, 0});  // overlaps, later in the scene: on top
    int belowClicks = 0, aboveClicks = 0;
    below.bind([&] { ++belowClicks; });
    above.bind([&] { ++aboveClicks; });
    // bind() adds to the handlers already there, so one click on this button must raise both
    // aboveClicks and counter.clicks.
    above.bind(counter, &Counter::hit);

    auto tap = [&](glm::vec2 from, glm::vec2 to) {
        rig.touch(0, from);
        rig.step();
        rig.lift(0, to);
        rig.step();
        rig.step();
    };
    // The canvas centre is (640, 360) and the buttons are 200 wide, so "below" spans x 540 to 740
    // and "above" 590 to 790. 700 lies in both, 560 only in "below".
    const glm::vec2 overlap{700, 360}, belowOnly{560, 360}, nowhere{100, 100};
    tap(overlap, overlap);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(counter.clicks, 1);

    tap(belowOnly, overlap);  // began on one button, released where another lies on top
    tap(overlap, nowhere);
    // The sum is still 1 from the first tap, so neither of these two taps clicked anything.
    EXPECT_EQ(aboveClicks + belowClicks, 1);

    above.interactable = false;  // the press goes to the usable button beneath
    tap(overlap, overlap);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 1);

    // A button switched off between press and release does not fire.
    rig.touch(0, belowOnly);
    rig.step();
    below.gameObject().SetActive(false);
    rig.lift(0, belowOnly);
    rig.step();
    EXPECT_EQ(belowClicks, 1);

    // Left mouse click.
    below.gameObject().SetActive(true);
    rig.source->state.mousePosition = belowOnly;
    rig.source->state.mouseHeld[0] = true;
    rig.step();
    rig.source->state.mouseHeld[0] = false;
    rig.step();
    EXPECT_EQ(belowClicks, 2);
}

TEST(UIPressButton, ByNameOnlyWhenActiveAndInteractable) {
    Rig rig;
    UISystem& uis = ui(rig.engine);
    auto& counter = rig.engine.CreateObject("handlers").AddComponent<Counter>();
    GameObject& hiddenPanel = rig.engine.CreateObject("hiddenPanel");
    // Created before the visible "Level3", so a search that stopped at the first match would end
    // here.
    auto& hidden = rig.engine.CreateObject("Level3", &hiddenPanel).AddComponent<Button>();
    auto& shown = rig.engine.CreateObject("Level3").AddComponent<Button>();
    auto& locked = rig.engine.CreateObject("Level4").AddComponent<Button>();
    hidden.bind(counter, &Counter::level, 30);
    shown.bind(counter, &Counter::level, 3);
    locked.bind(counter, &Counter::level, 4);
    locked.interactable = false;
    // Only the parent is switched off, so the button counts as inactive through its hierarchy and
    // not through its own flag.
    hiddenPanel.SetActive(false);
    auto& off = rig.engine.CreateObject("Level5").AddComponent<Button>();
    off.bind(counter, &Counter::hit);
    off.gameObject().SetActive(false);

    EXPECT_TRUE(uis.pressButton("Level3"));  // the inactive one of that name is passed over
    EXPECT_EQ(counter.lastLevel, 3);

    // Each refusal returns false and logs its own reason. The unchanged lastLevel and clicks
    // afterwards prove that no handler ran.
    EXPECT_FALSE(uis.pressButton("Level4"));
    EXPECT_TRUE(rig.engine.log().contains("the button \"Level4\" is not interactable"));
    EXPECT_FALSE(uis.pressButton("Level5"));
    EXPECT_TRUE(rig.engine.log().contains("the button \"Level5\" is not active"));
    EXPECT_FALSE(uis.pressButton("Level9"));
    EXPECT_TRUE(rig.engine.log().contains("no button on an object named \"Level9\""));
    EXPECT_EQ(counter.lastLevel, 3);
    EXPECT_EQ(counter.clicks, 0);

    // A handler whose component is gone is skipped.
    auto& gone = rig.engine.CreateObject("temp").AddComponent<Counter>();
    auto& b = rig.engine.CreateObject("Retry").AddComponent<Button>();
    b.bind(gone, &Counter::hit);
    b.bind(counter, &Counter::hit);
    // The step comes before the press so that the component is gone by then; the reference must
    // not be used after it.
    rig.engine.Destroy(gone.gameObject());
    rig.step();
    EXPECT_TRUE(uis.pressButton("Retry"));
    // One click from the second handler: the dead one ahead of it does not stop the rest.
    EXPECT_EQ(counter.clicks, 1);
}

TEST(UITextMesh, BoundsFollowCharactersLinesAndScale) {
    Engine engine;
    GameObject& o = engine.CreateObject("adText");
    o.transform().setPosition({1, 2, 3});
    auto& t = o.AddComponent<TextMesh>();
    t.text = "Play the best";
    // Width is characters x 0.5 x characterSize x scale. The 13 characters at the default size
    // give 6.5, so half is 3.25.
    EXPECT_FLOAT_EQ(t.bounds().size().x / 2, 13 * 0.5f * 0.5f);
    t.text = "racing game now\non your";
    t.characterSize = 0.2f;
    o.transform().setLocalScale({2, 2, 2});
    // The longest line decides the width: "racing game now" has 15 characters, so 15 x 0.5 x 0.2 x
    // 2 = 3. The height counts both lines: 2 x 0.2 x 2 = 0.8.
    EXPECT_FLOAT_EQ(t.bounds().size().x, 15 * 0.5f * 0.2f * 2);
    EXPECT_FLOAT_EQ(t.bounds().size().y, 2 * 0.2f * 2);
    // The box stays centred on the object's position, however the text grows.
    EXPECT_EQ(t.bounds().center(), glm::vec3(1, 2, 3));
    t.text = "\xc3\xa9t\xc3\xa9";  // two-byte letters count once
    EXPECT_EQ(TextMesh::longestLine(t.text), 3);
    t.text = "";
    EXPECT_FLOAT_EQ(t.bounds().size().y, 0.0f);
}
