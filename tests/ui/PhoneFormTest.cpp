// The phone form of the screen UI: which screens are a phone's, an object put in its phone form and
// back exactly as built, the legible floor of texts, and bands that reach a screen's edges.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhoneLayout.h"
#include "platform/ui/ScreenEdges.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace eng;

TEST(PhoneForm, APhonesScreenIsATouchedOneWithAShortSideOfAPhone) {
    const struct {
        int w, h;
        float pixelsPerCss;
        bool touch, phone;
    } cases[] = {
        {844, 390, 1.0f, true, true},     {568, 320, 1.0f, true, true},      {390, 844, 1.0f, true, true},  // held upright
        {1266, 585, 1.5f, true, true},    {2532, 1170, 3.0f, true, true},    // the same phone in device pixels
        {1366, 1024, 1.0f, true, false},  {1024, 768, 1.0f, true, false},    // tablets
        {1280, 720, 1.0f, false, false},  {844, 390, 1.0f, false, false},    // a window pointed at with a mouse
        {1000, 500, 1.0f, true, true},    {1002, 501, 1.0f, true, false},    // the rule's edge
        {1266, 585, 0.0f, true, false},   {1266, 585, -2.0f, true, false},   // no ratio: pixels count as CSS pixels
    };
    for (const auto& c : cases) {
        Application app;
        app.setScreenSize(c.w, c.h);
        app.setPixelsPerCssPixel(c.pixelsPerCss);
        app.setTouchScreen(c.touch);
        EXPECT_EQ(app.phoneLayout(), c.phone) << c.w << "x" << c.h << " at " << c.pixelsPerCss << (c.touch ? " touched" : "");
    }
}

TEST(PhoneForm, AnObjectTakesItsPhoneFormAndComesBackAsBuilt) {
    Engine engine;
    ui(engine);
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = engine.CreateObject("Box", &canvas);
    o.transform().setLocalPosition({100.0f, -50.0f, 2.0f});
    auto& img = o.AddComponent<Image>();
    img.size = {170.0f, 62.0f};
    const auto desk = std::make_shared<Texture>(), phone = std::make_shared<Texture>();
    img.sprite = desk;
    auto& label = o.AddComponent<Text>();
    label.size = img.size;
    label.fontSize = 24;
    auto& layout = o.AddComponent<PhoneLayout>();
    layout.phone = {.at = glm::vec2(90.0f, -40.0f), .size = glm::vec2(200.0f, 100.0f), .fontSize = 30, .sprite = phone};

    auto& app = engine.app();
    for (int round = 0; round < 2; ++round) {
        app.setScreenSize(844, 390);
        app.setTouchScreen(true);
        ui(engine).layOut();
        EXPECT_TRUE(layout.inPhoneForm());
        EXPECT_EQ(o.transform().localPosition(), glm::vec3(90.0f, -40.0f, 2.0f));
        EXPECT_EQ(img.size, glm::vec2(200.0f, 100.0f));
        EXPECT_EQ(label.size, glm::vec2(200.0f, 100.0f));
        EXPECT_EQ(label.fontSize, 30);
        EXPECT_EQ(img.sprite, phone);
        // Turned to a tablet's screen: as built, whatever the round.
        app.setScreenSize(1366, 1024);
        ui(engine).layOut();
        EXPECT_FALSE(layout.inPhoneForm());
        EXPECT_EQ(o.transform().localPosition(), glm::vec3(100.0f, -50.0f, 2.0f));
        EXPECT_EQ(img.size, glm::vec2(170.0f, 62.0f));
        EXPECT_EQ(label.fontSize, 24);
        EXPECT_EQ(img.sprite, desk);
    }
}

TEST(PhoneForm, TextsOnAPhoneAreNeverUnderTheLegibleSize) {
    Engine engine;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& t = engine.CreateObject("Label", &canvas).AddComponent<Text>();
    t.size = {132.0f, 16.0f};
    t.fontSize = 13;
    auto& app = engine.app();
    const struct {
        int w, h;
        float pixelsPerCss;
        bool touch;
        float pixels;
    } cases[] = {
        {1280, 720, 1.0f, false, 13.0f},             // the desktop: as drawn
        {1366, 1024, 1.0f, true, 13.0f * 1366 / 1280},  // a tablet: scaled as the layout is
        {844, 390, 1.0f, true, 12.0f},               // a phone: 7 pixels scaled, raised to 12
        {1266, 585, 1.5f, true, 18.0f},              // 12 CSS pixels in a buffer of 1.5 a CSS pixel
    };
    for (const auto& c : cases) {
        app.setScreenSize(c.w, c.h);
        app.setPixelsPerCssPixel(c.pixelsPerCss);
        app.setTouchScreen(c.touch);
        EXPECT_NEAR(t.screenFontSize(), c.pixels, 0.01f) << c.w << "x" << c.h;
    }
    t.fontSize = 40;  // large letters stay as they are
    EXPECT_NEAR(t.screenFontSize(), 40.0f * 585.0f / 720.0f, 0.01f);
}

TEST(ScreenEdges, ABandReachesTheEdgesOfATallerOrWiderScreenAndComesBackOnA16By9One) {
    Engine engine;
    ui(engine);
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& bar = engine.CreateObject("Bar", &canvas);
    bar.transform().setLocalPosition({0.0f, -325.0f, 0.0f});
    auto& img = bar.AddComponent<Image>();
    img.size = {1280.0f, 70.0f};
    auto& edges = bar.AddComponent<ScreenEdges>();
    edges.bottom = edges.left = edges.right = true;
    auto& app = engine.app();
    const struct {
        int w, h;
    } screens[] = {{1366, 1024}, {844, 390}, {1280, 720}};
    for (const auto& s : screens) {
        app.setScreenSize(s.w, s.h);
        ui(engine).layOut();
        const Rect r = img.screenRect();
        // The bar's top stays where the layout put it; the rest reaches the bottom and the sides.
        const float scale = Canvas::scaleFor(app, Canvas::kReferenceResolution);
        const float top = s.h * 0.5f + (-325.0f + 35.0f) * scale;
        EXPECT_NEAR(r.x, 0.0f, 0.5f) << s.w << "x" << s.h;
        EXPECT_NEAR(r.w, static_cast<float>(s.w), 0.5f) << s.w << "x" << s.h;
        EXPECT_NEAR(r.y, 0.0f, 0.5f) << s.w << "x" << s.h;
        EXPECT_NEAR(r.yMax(), top, 0.5f) << s.w << "x" << s.h;
    }
    EXPECT_EQ(img.size, glm::vec2(1280.0f, 70.0f));
    EXPECT_EQ(bar.transform().localPosition(), glm::vec3(0.0f, -325.0f, 0.0f));
}
