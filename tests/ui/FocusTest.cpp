// Keyboard navigation of the screen UI: which buttons can take the focus, how the arrows and Tab
// move it, Return presses it, a shade keeps it inside its dialog, and the ring that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/FakeInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace eng;

namespace {

struct Pressed : Component {
    std::vector<std::string> names;
};

struct FocusRig : FakeInputRig {
    GameObject* canvas = nullptr;
    Pressed* pressed = nullptr;

    FocusRig() {
        ui(engine);
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        pressed = &canvas->AddComponent<Pressed>();
    }
    Button& button(const std::string& name, glm::vec2 at, glm::vec2 size = {160, 60}, GameObject* parent = nullptr,
                   float alpha = 1.0f) {
        GameObject& o = engine.CreateObject(name, parent ? parent : canvas);
        o.transform().setLocalPosition({at.x, at.y, 0});
        o.AddComponent<Image>().size = size;
        o.GetComponent<Image>()->color.w = alpha;
        auto& b = o.AddComponent<Button>();
        b.size = size;
        Pressed* p = pressed;
        b.bind([p, name] { p->names.push_back(name); });
        return b;
    }
    void key(KeyCode k, bool shift = false) {
        source->state.keysPressed.set(static_cast<size_t>(k));
        source->hold(k);
        source->hold(KeyCode::LeftShift, shift);
        engine.step(1.0 / 30.0);
        source->hold(k, false);
        source->hold(KeyCode::LeftShift, false);
        engine.step(1.0 / 30.0);
    }
    std::string focused() {
        Button* b = ui(engine).focus().focused();
        return b ? b->gameObject().name() : "";
    }
    bool ringShown() {
        GameObject* ring = engine.Find("UIFocusRing");
        return ring && ring->activeInHierarchy();
    }
};

TEST(UIFocus, ArrowsGoToTheNearestButtonThatWayAndTabInReadingOrder) {
    FocusRig r;
    // A row of two over one wide button, and a hidden tap area in the corner that is no place to go.
    r.button("Left", {-200, 100});
    r.button("Right", {200, 100});
    r.button("Below", {0, -100}, {500, 60});
    r.button("HiddenTap", {590, 310}, {100, 100}, nullptr, 0.0f);
    r.engine.step(1.0 / 30.0);
    EXPECT_FALSE(r.ringShown());

    struct Step {
        KeyCode key;
        bool shift;
        const char* then;
    } steps[] = {
        {KeyCode::DownArrow, false, "Left"},  // the first key shows where the focus starts
        {KeyCode::RightArrow, false, "Right"}, {KeyCode::RightArrow, false, "Right"},  // nothing further
        {KeyCode::DownArrow, false, "Below"},  {KeyCode::UpArrow, false, "Left"},
        {KeyCode::Tab, false, "Right"},        {KeyCode::Tab, false, "Below"},
        {KeyCode::Tab, false, "Left"},         {KeyCode::Tab, true, "Below"},
    };
    for (const Step& s : steps) {
        r.key(s.key, s.shift);
        EXPECT_EQ(r.focused(), s.then);
    }
    EXPECT_TRUE(r.ringShown());
    r.key(KeyCode::Return);
    EXPECT_EQ(r.pressed->names, std::vector<std::string>{"Below"});
}

TEST(UIFocus, AShadeKeepsTheFocusInItsDialogAndTheRingFollowsIt) {
    FocusRig r;
    r.button("Behind", {0, 200});
    GameObject& dialog = r.engine.CreateObject("Dialog", r.canvas);
    r.button("Shade", {0, 0}, {1280, 720}, &dialog);  // takes every tap beside the dialog's buttons
    r.button("Yes", {-120, 0}, {160, 60}, &dialog);
    r.button("No", {120, 0}, {160, 60}, &dialog);
    r.engine.step(1.0 / 30.0);

    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        r.key(KeyCode::Tab);
        seen.push_back(r.focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Yes", "No", "Yes", "No"}));
    // The ring stands round "No": its top side just above the button's top edge.
    GameObject* ring = r.engine.Find("UIFocusRing");
    ASSERT_NE(ring, nullptr);
    const Rect top = ring->transform().GetChild(0).gameObject().GetComponent<Image>()->screenRect();
    const Rect no = r.engine.Find("No")->GetComponent<Button>()->screenRect();
    EXPECT_GT(top.y, no.yMax());
    EXPECT_LT(top.x, no.x);
    EXPECT_GT(top.xMax(), no.xMax());

    dialog.SetActive(false);
    r.engine.step(1.0 / 30.0);
    EXPECT_FALSE(r.ringShown()) << "its button has gone";
    r.key(KeyCode::DownArrow);
    EXPECT_EQ(r.focused(), "Behind");

    // A touch hides the ring, and Return then presses nothing until a key shows the focus again.
    r.source->state.touches = {{0, {10, 10}, RawTouch::State::Down}};
    r.engine.step(1.0 / 30.0);
    r.source->state.touches.clear();
    r.key(KeyCode::Return);
    EXPECT_TRUE(r.pressed->names.empty());
    EXPECT_FALSE(r.ringShown());
}

TEST(UIFocus, NoNavigationWhileTheGameHasTheKeys) {
    FocusRig r;
    r.button("Only", {0, 0});
    ui(r.engine).setNavigation(false);
    r.key(KeyCode::DownArrow);
    r.key(KeyCode::Return);
    EXPECT_EQ(r.focused(), "");
    EXPECT_TRUE(r.pressed->names.empty());
    EXPECT_FALSE(r.ringShown());
}

}  // namespace
