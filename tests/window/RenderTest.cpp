#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/sdl/GlFillCounter.h"
#include "platform/backend/sdl/GlRenderBackend.h"
#include "platform/backend/sdl/GlSceneRenderer.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/UiPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "window/WindowFixture.h"

using namespace eng;

namespace {

// Each call makes a new material, so a test can recolour one object through its material without
// changing the others.
std::shared_ptr<Material> paint(const std::string& name, glm::vec4 colour) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = colour;
    return m;
}

// Three boxes in front of the camera, a blue sky, and a screen UI: a badge, a half-filled bar, a
// quarter-filled dial and a title.
void buildBoxes(Engine& e) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.0f, 0.0f, -8.0f});
    cam.AddComponent<Camera>();

    const struct {
        const char* name;
        float x;
        glm::vec4 colour;
    } boxes[] = {{"Red", -2.5f, {1, 0, 0, 1}}, {"Green", 0.0f, {0, 1, 0, 1}}, {"Blue", 2.5f, {0, 0, 1, 1}}};
    // The boxes are 1.5 wide and 2.5 apart, which leaves a gap of 1 between them. The camera
    // stands at z = -8 and sees the faces at z = -0.75, which is where the colour checks aim.
    for (const auto& b : boxes) {
        GameObject& o = e.CreateObject(b.name);
        o.transform().setPosition({b.x, 0.0f, 0.0f});
        o.AddComponent<MeshRenderer>(Mesh::box("box", glm::vec3(1.5f)), paint(b.name, b.colour));
    }
    renderSettings(e).skybox = paint("sky", {0.2f, 0.4f, 0.9f, 1.0f});

    // The trail stays where it is created in most tests; the trail test finds it by name, sets its
    // width and moves it.
    GameObject& trail = e.CreateObject("Trail");
    trail.AddComponent<TrailRenderer>();
    GameObject& sign = e.CreateObject("Sign");
    sign.transform().setPosition({0.0f, 2.0f, 0.0f});
    sign.AddComponent<TextMesh>().text = "GO";

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Positions count from the middle of the canvas with y upwards. At 640x360, where the canvas
    // scale is 0.5, a point lands at (320 + x / 2, 180 - y / 2), so the badge at (-500, 250) is
    // found at pixel (70, 55).
    auto element = [&](const char* name, glm::vec2 at, glm::vec2 size) -> GameObject& {
        GameObject& o = e.CreateObject(name, &canvas);
        o.transform().setLocalPosition({at.x, at.y, 0.0f});
        return o;
    };
    Image& badge = element("Badge", {-500, 250}, {100, 100}).AddComponent<Image>();
    badge.size = {100, 100};
    badge.color = {1, 1, 0, 1};
    // On the small screen the bar spans x 220 to 420 around row 305. Half filled, its colour has
    // to stop at x = 320.
    Image& bar = element("Bar", {0, -250}, {400, 40}).AddComponent<Image>();
    bar.size = {400, 40};
    bar.color = {1, 0, 1, 1};
    bar.filled = true;
    bar.fillMethod = FillMethod::Horizontal;
    bar.setFillAmount(0.5f);
    // The dial's middle lands on pixel (570, 55) and it is 50 px wide; the checks read points in
    // three of its quarters.
    Image& dial = element("Dial", {500, 250}, {100, 100}).AddComponent<Image>();
    dial.size = {100, 100};
    dial.color = {0, 1, 1, 1};
    dial.filled = true;
    dial.fillMethod = FillMethod::Radial360;
    dial.setFillAmount(0.25f);
    Text& title = element("Title", {0, 150}, {600, 100}).AddComponent<Text>();
    title.size = {600, 100};
    title.text = "Bike Race";
    title.fontSize = 80;
    title.color = {1, 1, 1, 1};
}

// Where a world point lands in a picture of the given size (rows from the top).
glm::ivec2 onPicture(Engine& e, glm::vec3 world, int width, int height) {
    // The scene must already have a main camera, as the pointer is used unchecked. The aspect
    // ratio comes from the picture's size, so the same point is found in a double-size picture
    // too.
    Camera* cam = Camera::main(e);
    const glm::vec4 clip = cam->projection(float(width) / float(height)) * cam->view() * glm::vec4(world, 1.0f);
    // Dividing by w gives -1 to 1 across the view. That holds for points in front of the camera; w
    // is zero in the camera's own plane.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The y axis is turned over because picture rows run downwards. At 640x360, a view position of
    // (0.5, 0.5) gives x = 0.75 * 640 = 480 and y = 0.25 * 360 = 90.
    return {int((ndc.x * 0.5f + 0.5f) * width), int((0.5f - ndc.y * 0.5f) * height)};
}

// The button covers x 20 to 100 and y 300 to 340 in screen pixels, so its middle is (60, 320), the
// pixel the GUI tests read. Both textures of the style are the same orange, so the colour does not
// depend on which one is drawn.
struct Picker : Component {
    std::shared_ptr<Texture> look = Texture::solid("orange", {1.0f, 0.5f, 0.0f, 1.0f});
    void OnGUI() override { gui(engine()).Button(Rect{20, 300, 80, 40}, "", GUIStyle{look, look}); }
};

}  // namespace

// Holds the steps the windowed tests share. The engine and the picture folder come from the base
// fixture, so a test has to open its window before it calls the helpers here.
class RenderTest : public WindowTest {
protected:
    void loadBoxes() {
        // The scene is built before this returns, so a test can look up its objects and camera
        // without running a frame first.
        engine->loadNow(engine->scenes().addScene("Boxes", buildBoxes));
    }
    Picture shoot(const std::string& name, int superSize = 1) {
        // The picture is asked for before the frame and read after it. Each shot therefore moves
        // the engine on by one frame, and a change made just before the call is already in the
        // picture.
        renderer(*engine).CaptureScreenshot(shotPath(name), superSize);
        frames(1);
        return Picture::load(shotPath(name));
    }
    // The screen UI and boxes as laid out above, at a picture scale (2 for a double-size shot).
    void expectScene(const Picture& p, int scale) {
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps the pixel
        // reads below from running on a picture of the wrong size.
        ASSERT_EQ(p.width, kWidth * scale);
        ASSERT_EQ(p.height, kHeight * scale);
        EXPECT_GT(p.distinctColours(), 20) << "the picture is nearly blank";
        const struct {
            const char* what;
            glm::vec3 world;
            bool (*check)(glm::vec3);
        } boxes[] = {{"red box", {-2.5f, 0, -0.75f}, reddish},
                     {"green box", {0, 0, -0.75f}, greenish},
                     {"blue box", {2.5f, 0, -0.75f}, bluish}};
        for (const auto& b : boxes) {
            // The projection already uses the picture's full size, so these points must not be
            // multiplied by the scale again.
            const glm::ivec2 at = onPicture(*engine, b.world, p.width, p.height);
            EXPECT_TRUE(b.check(p.at(at.x, at.y))) << b.what << " at " << at.x << "," << at.y;
        }
        // UI points are written for the 640x360 layout and scaled here: at scale 2 the badge is
        // read at (140, 110).
        const auto px = [&](int x, int y) { return p.at(x * scale, y * scale); };
        EXPECT_TRUE(bluish(px(320, 8))) << "sky above the boxes";
        EXPECT_GT(glm::length(px(320, 8) - px(320, 170)), 40.0f) << "the sky lightens towards the horizon";
        // Canvas scale at 640x360 is 0.5: the badge is 50 px wide around (70, 55) from the top left.
        EXPECT_TRUE(near(px(70, 55), {255, 255, 0})) << "badge";
        // The two points are the middles of the bar's halves, 50 px to either side of its centre
        // at x = 320. The check of the empty half passes a wider tolerance, so even a roughly
        // similar colour there fails.
        EXPECT_TRUE(near(px(270, 305), {255, 0, 255})) << "left half of the bar is filled";
        EXPECT_FALSE(near(px(370, 305), {255, 0, 255}, 60)) << "right half of the bar is empty";
        // The points lie 12 px from the dial's middle on both axes, well inside its 25 px
        // half-width. Right and up is the filled quarter; left and up, and right and down, must
        // stay clear.
        EXPECT_TRUE(near(px(582, 43), {0, 255, 255})) << "dial: first quarter from the top, clockwise";
        EXPECT_FALSE(near(px(558, 43), {0, 255, 255}, 60)) << "dial: last quarter is empty";
        EXPECT_FALSE(near(px(582, 67), {0, 255, 255}, 60)) << "dial: second quarter is empty";
        int white = 0;
        // The title is 600x100 around (0, 150), which gives rows 80 to 130 on the small screen.
        // Near-white pixels are counted instead of reading single points, so the exact letter
        // shapes do not matter.
        for (int y = 80; y < 130; ++y)
            for (int x = 200; x < 440; ++x) white += near(px(x, y), {255, 255, 255}, 30) ? 1 : 0;
        EXPECT_GT(white, 100) << "title text";
    }
};

TEST_F(RenderTest, ScreenshotShowsTheBoxesTheSkyAndTheUi) {
    if (!open()) return;
    loadBoxes();
    frames(2);
    EXPECT_EQ(engine->app().screenWidth(), kWidth);
    EXPECT_EQ(engine->app().screenHeight(), kHeight);
    expectScene(shoot("scene"), 1);
    // The text after << is evaluated only when the check fails. By then the log holds at least the
    // line with that word, so taking its last line is valid.
    EXPECT_FALSE(engine->log().contains("failed")) << engine->log().lines().back();
}

TEST_F(RenderTest, LargerScreenshotDrawsTheSameFrameAtTheFactor) {
    if (!open()) return;
    loadBoxes();
    frames(1);
    // The window stays at 640x360 while the picture is 1280x720; the UI must keep its layout and
    // grow with the picture.
    expectScene(shoot("double", 2), 2);
}

TEST_F(RenderTest, OpenGlEsContextDrawsTheSameScene) {
    if (!open(GlFlavour::Es30)) return;
    loadBoxes();
    frames(1);
    expectScene(shoot("es"), 1);
}

TEST_F(RenderTest, ScreenshotIntoAMissingFolderFailsWithAReason) {
    if (!open()) return;
    loadBoxes();
    renderer(*engine).CaptureScreenshot((dir / "no" / "such" / "shot.png").string(), 1);
    frames(1);
    // The parent folder must not be created on the way: a bad path leaves nothing on disk and two
    // reasons in the log.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    EXPECT_TRUE(engine->log().contains("does not exist"));
    EXPECT_TRUE(engine->log().contains("could not be written"));
}

TEST_F(RenderTest, MotionBlurMixesThePreviousFramesWhileEnabled) {
    if (!open()) return;
    loadBoxes();
    auto& blur = Camera::main(*engine)->gameObject().AddComponent<MotionBlur>();
    blur.blurAmount = 0.8f;
    auto* green = engine->Find("Green")->GetComponent<MeshRenderer>();
    // Recolouring the box in place keeps its shape and position, so any mix of colours at its
    // pixel can only come from earlier frames.
    green->material->color = {1, 0, 0, 1};
    frames(30);  // the picture settles on red
    green->material->color = {0, 1, 0, 1};
    const glm::ivec2 at = onPicture(*engine, {0, 0, -0.75f}, kWidth, kHeight);
    // The shot runs the first frame after the change to green, so one green frame is mixed into a
    // long run of red ones. More frames in between would wash out the red the checks look for.
    const glm::vec3 smeared = shoot("blurred").at(at.x, at.y);
    EXPECT_GT(smeared.x, 60) << "red of the frames before";
    EXPECT_GT(smeared.y, 15) << "green of this frame";
    EXPECT_GT(smeared.x, smeared.y);

    // Once switched off, the effect must leave no red behind, even though the frames before were
    // full of it.
    blur.setEnabled(false);
    EXPECT_TRUE(greenish(shoot("sharp").at(at.x, at.y)));
}

// The renderer keeps what it found in the scene between frames: what comes, goes, hides or shows
// again later must still be drawn as it is now.
TEST_F(RenderTest, WhatComesHidesAndGoesAfterTheFirstFramesIsDrawnAsItIsNow) {
    if (!open()) return;
    loadBoxes();
    frames(2);
    GameObject& box = engine->CreateObject("Late box");
    box.transform().setPosition({-2.5f, 2.2f, 0.0f});
    // The box stands above the red one: its lower edge is at y = 1.7 and the red box ends at 0.75.
    // When it is hidden, its pixel therefore cannot stay red because of its neighbour.
    box.AddComponent<MeshRenderer>(Mesh::box("box", glm::vec3(1.0f)), paint("late", {1, 0, 0, 1}));
    GameObject& tag = engine->CreateObject("Late tag", engine->Find("Canvas"));
    tag.transform().setLocalPosition({0.0f, 250.0f, 0.0f});
    Image& tagImage = tag.AddComponent<Image>();
    tagImage.size = {80, 80};
    tagImage.color = {1, 0.5f, 0, 1};
    Canvas& canvas = *engine->Find("Canvas")->GetComponent<Canvas>();

    const glm::ivec2 boxAt = onPicture(*engine, {-2.5f, 2.2f, -0.5f}, kWidth, kHeight);
    // The tag at (0, 250) lands on (320, 55) and is 40 px wide, so it ends at row 75, just above
    // the title's rows.
    const glm::ivec2 tagAt{320, 55}, badgeAt{70, 55};
    const glm::vec3 orange{255, 128, 0}, yellow{255, 255, 0};
    const struct {
        const char* step;
        std::function<void()> change;
        // The steps run in order on the same objects, and each starts from the state the one
        // before left. The three flags say what the picture must show after the change.
        bool box, tag, badge;
    } steps[] = {
        {"added", [] {}, true, true, true},
        {"box hidden, canvas off", [&] { box.SetActive(false); canvas.setEnabled(false); }, false, false, false},
        {"box shown, canvas on, tag gone",
         [&] {
             box.SetActive(true);
             canvas.setEnabled(true);
             // The tag is gone for good after this step, so no later step may use the reference to
             // it.
             engine->Destroy(tag);
         },
         true, false, true},
        {"box's renderer gone", [&] { engine->Destroy(*box.GetComponent<MeshRenderer>()); }, false, false, true},
    };
    for (const auto& s : steps) {
        s.change();
        // The step's place in the array names its picture, late-0 to late-3, so each step keeps
        // its own file.
        const Picture p = shoot(std::string("late-") + std::to_string(&s - steps));
        EXPECT_EQ(reddish(p.at(boxAt.x, boxAt.y)), s.box) << s.step << ": the late box";
        EXPECT_EQ(near(p.at(tagAt.x, tagAt.y), orange), s.tag) << s.step << ": the late tag";
        EXPECT_EQ(near(p.at(badgeAt.x, badgeAt.y), yellow), s.badge) << s.step << ": the badge";
    }
}

TEST_F(RenderTest, GuiButtonsShowWithTheirStyle) {
    if (!open()) return;
    loadBoxes();
    engine->CreateObject("Picker").AddComponent<Picker>();
    frames(2);
    const Picture p = shoot("gui");
    EXPECT_TRUE(near(p.at(60, 320), {255, 128, 0}, 10));
}

TEST_F(RenderTest, SceneLoadDropsTheOldScenesGuiButtons) {
    if (!open()) return;
    loadBoxes();
    engine->CreateObject("Picker").AddComponent<Picker>();
    frames(2);
    // The new scene has no Picker, and only one frame runs between the request and the picture.
    // Buttons collected in earlier frames must therefore be gone in the first frame of the new
    // scene.
    engine->scenes().LoadScene(engine->scenes().addScene("Boxes again", buildBoxes));
    const Picture p = shoot("reloaded");
    EXPECT_FALSE(near(p.at(60, 320), {255, 128, 0}, 10));
}

TEST_F(RenderTest, TrailsDrawARibbonBehindAMovingObject) {
    if (!open()) return;
    loadBoxes();
    auto& trail = *engine->Find("Trail")->GetComponent<TrailRenderer>();
    trail.color = {1, 1, 1, 1};
    trail.startWidth = trail.endWidth = 0.4f;
    trail.time = 5.0f;
    // One frame per position lets the trail take in every stop from x = -3 to 3 in steps of 0.6.
    // Moving the object in one go would give it no path to follow.
    for (int i = 0; i <= 10; ++i) {
        trail.transform().setPosition({-3.0f + 0.6f * i, -1.6f, -1.0f});
        frames(1);
    }
    const Picture p = shoot("trail");
    // x = -1 lies between the stops at -1.2 and -0.6, so this also shows that the ribbon joins its
    // points. The red channel is read because the white ribbon is full of it and the sky's own
    // colour has little.
    const glm::ivec2 behind = onPicture(*engine, {-1.0f, -1.6f, -1.0f}, kWidth, kHeight);
    EXPECT_GT(p.at(behind.x, behind.y).x, 200) << "the path the object took is drawn";
    // This point is 0.8 below the path, while a ribbon 0.4 wide reaches only 0.2 to each side.
    const glm::ivec2 aside = onPicture(*engine, {-1.0f, -2.4f, -1.0f}, kWidth, kHeight);
    EXPECT_LT(p.at(aside.x, aside.y).x, 120) << "the ribbon is only as wide as the trail";
}

TEST_F(RenderTest, ButtonsLookPressedWhileHeldAndFadedWhenNotInteractable) {
    if (!open()) return;
    loadBoxes();
    GameObject& canvas = *engine->Find("Canvas");
    auto addButton = [&](const char* name, float x) -> Button& {
        GameObject& o = engine->CreateObject(name, &canvas);
        // On the small screen the buttons are 60x30 px on row 230, with their middles at x = 170,
        // 320 and 470.
        o.transform().setLocalPosition({x, -100.0f, 0.0f});
        Image& look = o.AddComponent<Image>();
        look.size = {120, 60};
        Button& b = o.AddComponent<Button>();
        b.size = look.size;
        return b;
    };
    addButton("Plain", -300.0f);
    addButton("Held", 0.0f);
    addButton("Off", 300.0f).interactable = false;
    // Hold the mouse on "Held": screen centre (320, 180) + canvas scale 0.5 x (0, -100).
    SDL_WarpMouseInWindow(platform->window().handle(), 320, 230);
    // The event carries its own position, matching the moved pointer. No release follows, so the
    // button is still held when the picture is taken one frame later.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 320;
    press.button.y = 230;
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&press);
    frames(1);
    const Picture p = shoot("buttons");
    const glm::vec3 plain = p.at(170, 230), held = p.at(320 + 20, 230), off = p.at(470, 230);
    EXPECT_TRUE(near(plain, {255, 255, 255}, 2));
    // The image is plain white, so the pressed look shows directly as its tint: 199 of 255 is
    // about 0.78.
    EXPECT_TRUE(near(held, {199, 199, 199}, 3)) << held.x;
    EXPECT_LT(off.x, 200) << "half see-through over the darker ground";
    EXPECT_GT(off.x, 100);
}

namespace {

// A red box close in front of the camera, one far down the view and one further still, under a
// blue sky; with `haze`, the scene turns on fog that takes the sky's colour.
void buildHaze(Engine& e, bool haze) {
    e.CreateObject("Main Camera").AddComponent<Camera>();
    // Size grows with distance, 1 at 10, 40 at 400 and 60 at 600, so the boxes look about equally
    // large. Their sideways offsets keep them apart in the view, and none hides another.
    const struct {
        const char* name;
        glm::vec3 at;
        float size;
    } boxes[] = {{"Near", {-3.0f, 0.0f, 10.0f}, 1.0f}, {"Far", {60.0f, 0.0f, 400.0f}, 40.0f}, {"Beyond", {-90.0f, 0.0f, 600.0f}, 60.0f}};
    for (const auto& b : boxes) {
        GameObject& o = e.CreateObject(b.name);
        o.transform().setPosition(b.at);
        o.AddComponent<MeshRenderer>(Mesh::box(b.name, glm::vec3(b.size)), paint(b.name, {1, 0, 0, 1}));
    }
    RenderSettings& look = renderSettings(e);
    look.skybox = paint("sky", {0.2f, 0.4f, 0.9f, 1.0f});
    // Without haze the fog fields are left untouched, not switched off. This lets a test see
    // whether fog from the scene before carries over.
    if (!haze) return;
    look.fog = true;
    look.fogFromSky = true;
    look.fogDensity = 0.005f;
}

}  // namespace

// Far boxes fade into the sky at the horizon and the furthest is not drawn at all; the next scene,
// which asks for no fog, shows them all in their own colour again.
TEST_F(RenderTest, FogFadesFarMeshesIntoTheSkyAndLastsOnlyForItsScene) {
    if (!open()) return;
    engine->loadNow(engine->scenes().addScene("Haze", [](Engine& e) { buildHaze(e, true); }));
    frames(1);
    auto* gl = renderer(*engine).backendAs<GlRenderBackend>();
    ASSERT_NE(gl, nullptr);
    // Of each box only the faces turned to the camera go (its front and its side towards the
    // middle, 4 triangles): the box beyond the fog would add 4 more.
    EXPECT_EQ(gl->sceneStats().triangles, 8) << "the box beyond the fog is left out";
    Picture p = shoot("haze");
    auto pixel = [&](const char* name) {
        const glm::ivec2 at = onPicture(*engine, engine->Find(name)->transform().position(), p.width, p.height);
        return p.at(at.x, at.y);
    };
    // The sky's horizon: its colour halfway to white and a bit more.
    const glm::vec3 horizon = glm::mix(glm::vec3(0.2f, 0.4f, 0.9f), glm::vec3(1.0f), 0.55f) * 255.0f;
    EXPECT_TRUE(reddish(pixel("Near")));
    EXPECT_TRUE(near(pixel("Far"), horizon, 12.0f)) << pixel("Far").x << " " << pixel("Far").y << " " << pixel("Far").z;
    EXPECT_TRUE(near(pixel("Beyond"), horizon, 12.0f));

    engine->loadNow(engine->scenes().addScene("Clear", [](Engine& e) { buildHaze(e, false); }));
    frames(1);
    EXPECT_EQ(gl->sceneStats().triangles, 12);
    p = shoot("clear");
    for (const char* name : {"Near", "Far", "Beyond"}) EXPECT_TRUE(reddish(pixel(name))) << name;
}

// Under a hazy sky everything below the horizon is the haze: the rows of the sky left out there and
// the rows drawn across the horizon meet without a seam, in the horizon's colour.
TEST_F(RenderTest, HazeBelowTheHorizonIsOneColourDownToTheBottom) {
    if (!open()) return;
    engine->loadNow(engine->scenes().addScene("Haze", [](Engine& e) { buildHaze(e, true); }));
    frames(1);
    const Picture p = shoot("haze-below");
    // The right edge: the near box is left of the middle, the far one just right of it.
    const int x = p.width - 3;
    const glm::vec3 horizon = glm::mix(glm::vec3(0.2f, 0.4f, 0.9f), glm::vec3(1.0f), 0.55f) * 255.0f;
    const glm::vec3 bottom = p.at(x, p.height - 1);
    EXPECT_TRUE(near(bottom, horizon, 2.0f)) << bottom.x << " " << bottom.y << " " << bottom.z;
    // The comparison is exact, without a tolerance: a difference of a single colour step between
    // two rows would show as a line across the screen. The first rows just under the middle are
    // passed over.
    for (int y = p.height / 2 + 2; y < p.height; ++y) {
        const glm::vec3 c = p.at(x, y);
        ASSERT_EQ(c, bottom) << "row " << y << ": " << c.x << " " << c.y << " " << c.z;
    }
    EXPECT_GT(glm::length(p.at(x, 2) - bottom), 40.0f) << "the sky above is its own gradient";
}

// The sky's rows that look wholly down, counted from the bottom, for views of the 32-row grid.
TEST(GlSceneRendererTest, SkyRowsBelowTheHorizonFollowTheView) {
    // The function gets the inverse of projection times view, which turns screen positions back
    // into world directions, and the eye they start from. The view is 60 degrees high, so it
    // reaches 30 degrees above and below the pitch.
    auto rows = [](float pitchDegrees) {
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
        const glm::vec3 eye(0.0f, 2.0f, 0.0f);
        const glm::vec3 ahead(0.0f, std::sin(glm::radians(pitchDegrees)), std::cos(glm::radians(pitchDegrees)));
        const glm::mat4 view = glm::lookAt(eye, eye + ahead, glm::vec3(0.0f, 1.0f, 0.0f));
        return GlSceneRenderer::skyRowsBelowHorizon(glm::inverse(projection * view), eye);
    };
    EXPECT_EQ(rows(0.0f), 15) << "level: the lower half, but for the row on the horizon";
    // tan 10 / tan 30 is about 0.31, so the horizon lies at (1 + 0.31) / 2 * 32 = 20.9 rows from
    // the bottom. Only the 20 rows wholly below it count.
    EXPECT_EQ(rows(-10.0f), 20) << "ten degrees down: the horizon is at 0.31 of the upper half";
    EXPECT_EQ(rows(-80.0f), 32) << "looking down at the road: no sky at all";
    EXPECT_EQ(rows(40.0f), 0) << "looking up: all of it";
    // This puts NaN on the matrix's diagonal, and every ordered comparison with NaN is false. Such
    // a view must lead to drawing too much sky, never to leaving rows out.
    const glm::mat4 broken(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(GlSceneRenderer::skyRowsBelowHorizon(broken, glm::vec3(0.0f)), 0) << "a broken view keeps the whole sky";
}

// Boxes with a lighter stand-in (a six-sided cylinder) beyond 30 m and nothing beyond 200 m, as seen
// in a 720-row picture: this one has half the rows, so everything counts as twice as far.
TEST_F(RenderTest, FarMeshesAreDrawnAsTheirStandIns) {
    if (!open()) return;
    engine->loadNow(engine->scenes().addScene("Lod", [](Engine& e) {
        e.CreateObject("Main Camera").AddComponent<Camera>();
        auto full = Mesh::box("full");
        Mesh::withLod(full, Mesh::withLod(Mesh::cylinder("light", 0.5f, 1.0f, 6), std::make_shared<Mesh>(), 200.0f), 30.0f);
        const struct {
            const char* name;
            float z, size;
        } boxes[] = {{"Near", 10.0f, 1.0f}, {"Middle", 20.0f, 1.0f}, {"Far", 100.0f, 4.0f}, {"Gone", 300.0f, 8.0f}};
        for (const auto& b : boxes) {
            GameObject& o = e.CreateObject(b.name);
            o.transform().setPosition({0.0f, 0.0f, b.z});
            o.transform().setLocalScale(glm::vec3(b.size));
            o.AddComponent<MeshRenderer>(full, paint(b.name, {1, 0, 0, 1}));
        }
    }));
    frames(1);
    auto* gl = renderer(*engine).backendAs<GlRenderBackend>();
    ASSERT_NE(gl, nullptr);
    // Near: the box, of which the camera faces its front (2 of 12 triangles). Middle (19.5 m to its
    // front, seen as 39) and Far: the cylinder, both copies in one call, of which the camera faces
    // three of the six sides (6 of 24). Gone: nothing.
    EXPECT_EQ(gl->sceneStats().triangles, 2 + 6 + 6);
    EXPECT_EQ(gl->sceneStats().draws, 2);
    const Picture p = shoot("lod");
    for (const char* name : {"Near", "Middle", "Far"}) {
        const glm::ivec2 at = onPicture(*engine, engine->Find(name)->transform().position(), p.width, p.height);
        EXPECT_TRUE(reddish(p.at(at.x, at.y))) << name;
    }
}

// Copies of one mesh in several groups of a picture (plain, mirrored, with a picture, see-through)
// and in the pictures of two cameras read each group's own copies: the picture is the one drawn
// when every object has a mesh of its own, pixel for pixel, as the frames go by.
TEST_F(RenderTest, CopiesOfOneMeshInManyGroupsAndCamerasAreEachDrawnWhereTheyStand) {
    if (!open()) return;
    struct Case {
        const char* name;
        bool shared, twoCameras;
    };
    const Case cases[] = {{"own meshes", false, false}, {"one mesh", true, false}, {"one mesh, two cameras", true, true}};
    std::vector<Picture> pictures;
    for (const Case& c : cases) {
        engine->loadNow(engine->scenes().addScene(c.name, [c](Engine& e) {
            if (c.twoCameras) {
                // Drawn first, then covered by the main camera's picture: it sees other copies.
                GameObject& side = e.CreateObject("Side Camera");
                side.transform().setPosition({-6.0f, 1.0f, -4.0f});
                side.transform().setEulerAngles({0.0f, 40.0f, 0.0f});
                side.AddComponent<Camera>().depth = -1;
            }
            GameObject& cam = e.CreateObject("Main Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0.0f, 1.5f, -9.0f});
            cam.transform().setEulerAngles({8.0f, 0.0f, 0.0f});
            cam.AddComponent<Camera>();
            const auto one = Mesh::box("box", glm::vec3(0.8f));
            const auto red = paint("red", {1, 0.2f, 0.1f, 1}), glass = paint("glass", {0.2f, 0.3f, 1, 0.5f});
            auto checked = paint("checked", {1, 1, 1, 1});
            checked->mainTexture = Texture::checker("checks", {1, 1, 0, 1}, {0, 0.5f, 0, 1}, 8);
            // Rows of plain, mirrored, pictured and see-through copies, turned so their sides show.
            const std::shared_ptr<Material> looks[] = {red, red, checked, glass};
            for (int row = 0; row < 4; ++row)
                for (int i = 0; i < 5; ++i) {
                    GameObject& o = e.CreateObject("Box");
                    o.transform().setPosition({-4.0f + 2.0f * static_cast<float>(i), 3.0f - 1.6f * static_cast<float>(row),
                                               static_cast<float>(i % 3)});
                    o.transform().setEulerAngles({10.0f * static_cast<float>(row), 25.0f * static_cast<float>(i), 0.0f});
                    if (row == 1) o.transform().setLocalScale({-1.0f, 1.0f, 1.0f});
                    o.AddComponent<MeshRenderer>(c.shared ? one : Mesh::box("box", glm::vec3(0.8f)), looks[row]);
                }
        }));
        frames(2);
        pictures.push_back(shoot(std::string("copies-") + std::to_string(pictures.size())));
        ASSERT_EQ(pictures.back().width, kWidth) << c.name;
    }
    EXPECT_GT(pictures[0].distinctColours(), 20) << "the boxes are not drawn";
    for (size_t i = 1; i < pictures.size(); ++i) {
        size_t differ = 0;
        for (size_t k = 0; k < pictures[0].rgba.size(); ++k) differ += pictures[i].rgba[k] != pictures[0].rgba[k];
        EXPECT_EQ(differ, 0u) << cases[i].name;
    }
}

// The first picture shown of each scene load is logged with the time since launch, once.
TEST_F(RenderTest, FirstFrameOfEachSceneIsLoggedOnce) {
    if (!open()) return;
    loadBoxes();
    // Several frames run so that a message repeated on each of them would raise the count above
    // one.
    frames(3);
    EXPECT_EQ(engine->log().count("first frame of Boxes after "), 1);
    engine->scenes().LoadScene(engine->scenes().addScene("Haze", [](Engine& e) { buildHaze(e, true); }));
    frames(2);
    EXPECT_EQ(engine->log().count("first frame of Haze after "), 1);
    EXPECT_GT(eng::SdlPlatform::millisecondsSinceProcessStart(), 0);
}

// Mipmap levels are made on the CPU: each pixel the mean of the 2x2 under it, down to 1x1.
TEST(GlTextureCacheTest, HalvedPictureAveragesTheBlockUnderEachPixel) {
    auto grey = [](std::initializer_list<uint8_t> values) {
        std::vector<uint8_t> rgba;
        for (uint8_t v : values) rgba.insert(rgba.end(), {v, v, v, 255});
        return rgba;
    };
    const struct {
        const char* what;
        int width, height;
        std::vector<uint8_t> in;
        int outWidth, outHeight;
        std::vector<uint8_t> out;
    } cases[] = {
        {"2x2 to one mean, rounded", 2, 2, grey({0, 10, 20, 31}), 1, 1, grey({15})},
        {"4x2 to two blocks", 4, 2, grey({0, 0, 100, 100, 0, 0, 100, 100}), 2, 1, grey({0, 100})},
        {"3x1: the odd column is cut", 3, 1, grey({40, 80, 200}), 1, 1, grey({60})},
        {"1x3 stays one wide", 1, 3, grey({10, 30, 90}), 1, 1, grey({20})},
        {"1x1 stays 1x1", 1, 1, grey({77}), 1, 1, grey({77})},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        // The call fills in w and h as well as returning the pixels, so it has to come before the
        // size checks. Each side is halved and rounded down but never below 1: 3x1 averages 40 and
        // 80 to 60 and drops 200.
        EXPECT_EQ(GlTextureCache::halved(c.in, c.width, c.height, w, h), c.out) << c.what;
        EXPECT_EQ(w, c.outWidth) << c.what;
        EXPECT_EQ(h, c.outHeight) << c.what;
    }
    // Alpha is averaged like the colours.
    int w = 0, h = 0;
    // The mean of 255 and 0 is 127.5 and must come out as 128, so halves round up. In the 2x2 case
    // above, 61 / 4 = 15.25 gives 15.
    const std::vector<uint8_t> edge{255, 0, 0, 255, 255, 0, 0, 0};
    EXPECT_EQ(GlTextureCache::halved(edge, 2, 1, w, h), (std::vector<uint8_t>{255, 0, 0, 128}));
}

// A picture for the screen UI gets its full-size level alone; the scene asking for it later gets the
// whole chain, painted again from the recipe. Rows land bottom first either way, and a picture
// without a recipe keeps its own pixels as they were.
TEST_F(RenderTest, UiPicturesGetTheirSmallerLevelsOnlyWhenTheSceneDrawsThem) {
    if (!open()) return;
    frames(1);
    // 8x4, each row its own grey: 0 at the top, 3 x 60 at the bottom.
    const auto rows = [](Texture& t) {
        for (size_t i = 0; i < t.rgba.size(); i += 4) {
            const auto grey = static_cast<uint8_t>(60 * (i / 4 / static_cast<size_t>(t.width)));
            t.rgba[i] = t.rgba[i + 1] = t.rgba[i + 2] = grey;
            t.rgba[i + 3] = 255;
        }
    };
    const auto levelWidth = [](GLuint id, int level) {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint w = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        return w;
    };
    const auto maxLevel = [](GLuint id) {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint n = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &n);
        return n;
    };
    const auto greyAt = [](GLuint id, int level, int row, int width) {
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> px(static_cast<size_t>(width) * 4 * 4, 0);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return static_cast<int>(px[static_cast<size_t>(row * width) * 4]);
    };

    GlTextureCache cache;
    auto recipe = Texture::fromRecipe("rows", 8, 4, rows);
    const GLuint id = cache.get(recipe, GlTextureCache::Levels::FullSizeOnly).id;
    EXPECT_EQ(levelWidth(id, 0), 8);
    EXPECT_EQ(levelWidth(id, 1), 0) << "no smaller level for the UI";
    EXPECT_EQ(maxLevel(id), 0) << "complete with its one level for any sampler";
    EXPECT_EQ(greyAt(id, 0, 0, 8), 180) << "the picture's bottom row first";
    EXPECT_FALSE(recipe->painted()) << "the recipe's pixels are let go once uploaded";
    EXPECT_EQ(cache.get(recipe, GlTextureCache::Levels::FullSizeOnly).id, id);
    EXPECT_EQ(levelWidth(id, 1), 0) << "asked again for the UI: still one level";

    EXPECT_EQ(cache.get(recipe).id, id) << "the same texture, now with its chain";
    EXPECT_EQ(levelWidth(id, 1), 4);
    EXPECT_EQ(levelWidth(id, 3), 1);
    EXPECT_EQ(maxLevel(id), 3);
    EXPECT_EQ(greyAt(id, 0, 3, 8), 0) << "painted again: the top row last";
    EXPECT_EQ(greyAt(id, 1, 0, 4), 150) << "level 1: the mean of the two bottom rows";
    EXPECT_EQ(cache.get(recipe, GlTextureCache::Levels::FullSizeOnly).id, id);
    EXPECT_EQ(levelWidth(id, 1), 4) << "the UI asking later keeps the chain";

    auto kept = Texture::solid("kept", {0, 0, 0, 1}, 8, 4);
    rows(*kept);
    const std::vector<uint8_t> before = kept->rgba;
    const GLuint keptId = cache.get(kept).id;
    EXPECT_EQ(greyAt(keptId, 0, 0, 8), 180);
    EXPECT_EQ(kept->rgba, before) << "a picture without a recipe keeps its pixels the right way up";
}

// Pictures of the screens before a scene leave the GL once the scene has shown its own; one drawn
// again comes back from its recipe, and one without a recipe from the pixels it keeps.
TEST_F(RenderTest, PicturesTheSceneDoesNotDrawLeaveTheGlAndComeBackTheSame) {
    if (!open()) return;
    frames(1);
    const auto firstPixel = [](GLuint id) {
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> px(4 * 4 * 4, 0);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return std::vector<uint8_t>(px.begin(), px.begin() + 4);
    };
    GlTextureCache cache;
    auto shown = Texture::solid("shown", {1, 0, 0, 1});
    auto menu = Texture::fromRecipe("menu", 4, 4, [](Texture& t) {
        for (size_t i = 0; i < t.rgba.size(); i += 4) t.rgba[i + 2] = t.rgba[i + 3] = 255;
    });
    auto kept = Texture::solid("kept", {0, 1, 0, 1});
    cache.get(shown);
    cache.get(menu, GlTextureCache::Levels::FullSizeOnly);
    cache.get(kept);
    ASSERT_EQ(cache.size(), 3u);

    cache.sceneBegan();
    cache.get(shown);
    EXPECT_EQ(cache.dropUndrawn(), 2u) << "the menu's pictures go, the one drawn in the scene stays";
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.dropUndrawn(), 0u) << "what the scene draws stays for the rest of it";

    const GLuint menuId = cache.get(menu, GlTextureCache::Levels::FullSizeOnly).id;
    EXPECT_EQ(firstPixel(menuId), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(firstPixel(cache.get(kept).id), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(firstPixel(cache.get(shown).id), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(cache.size(), 3u);
}

TEST(GlTextureCacheTest, ShownPartIsWhereAFilteredSampleCanReachAVisibleTexel) {
    // An 8x8 picture, clear but for the given texels.
    auto picture = [](std::initializer_list<std::pair<int, int>> visible) {
        std::vector<uint8_t> rgba(8 * 8 * 4, 0);
        for (auto [x, y] : visible) rgba[static_cast<size_t>(y * 8 + x) * 4 + 3] = 1;
        return rgba;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> rgba;
        glm::vec4 part;
    } cases[] = {
        {"one texel: half a texel round it each way", picture({{3, 4}}), {2.5f / 8, 3.5f / 8, 4.5f / 8, 5.5f / 8}},
        {"a block", picture({{2, 2}, {5, 3}}), {1.5f / 8, 1.5f / 8, 6.5f / 8, 4.5f / 8}},
        {"at the left edge: it repeats into the right, the row is whole", picture({{0, 4}}), {0, 3.5f / 8, 1, 5.5f / 8}},
        {"at the top edge: the column is whole", picture({{4, 7}}), {3.5f / 8, 0, 5.5f / 8, 1}},
        {"nothing visible", picture({}), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(GlTextureCache::shownPart(c.rgba, 8, 8), c.part) << c.what;
}

TEST(UiPainterTest, VisiblePartKeepsEveryLevelThatSizeReads) {
    GlTextureCache::Entry picture;
    picture.width = picture.height = 64;
    // Level 0 shows a small middle, each smaller level a wider one (as halving spreads it).
    picture.shown = {{0.40f, 0.40f, 0.60f, 0.60f}, {0.30f, 0.35f, 0.70f, 0.65f}, {0.20f, 0.20f, 0.80f, 0.80f},
                     {0.10f, 0.10f, 0.90f, 0.90f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    const struct {
        const char* what;
        Rect drawn;
        Rect part;
    } cases[] = {
        // Magnified: level 0 and the next two, in case the driver rounds its level up.
        {"drawn at 4x", {100, 200, 256, 256}, {100 + 0.2f * 256, 200 + 0.2f * 256, 0.6f * 256, 0.6f * 256}},
        // Drawn at a quarter: level 2 and the two below it; the clear last level adds nothing.
        {"drawn at a quarter", {0, 0, 16, 16}, {0.1f * 16, 0.1f * 16, 0.8f * 16, 0.8f * 16}},
        // v is up: the top of the rectangle is v = 1.
        {"wider than high keeps v's way up", {0, 0, 128, 64}, {0.2f * 128, 0.2f * 64, 0.6f * 128, 0.6f * 64}},
    };
    for (const auto& c : cases) {
        const Rect got = UiPainter::visiblePart(picture, c.drawn);
        EXPECT_NEAR(got.x, c.part.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, c.part.y, 1e-3f) << c.what;
        EXPECT_NEAR(got.w, c.part.w, 1e-3f) << c.what;
        EXPECT_NEAR(got.h, c.part.h, 1e-3f) << c.what;
    }
    GlTextureCache::Entry opaque;
    opaque.width = opaque.height = 64;
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(UiPainter::visiblePart(opaque, r).w, 30.0f) << "an opaque picture is drawn whole";
    GlTextureCache::Entry clear = picture;
    for (glm::vec4& s : clear.shown) s = glm::vec4(0.0f);
    EXPECT_EQ(UiPainter::visiblePart(clear, r).w, 0.0f) << "a wholly clear picture is not drawn";
}

TEST_F(RenderTest, PictureWithAWideClearMarginIsDrawnTrimmedWithTheSamePixels) {
    if (!open()) return;
    // Pictures clear but for a soft-edged disc in the middle; each is drawn beside its twin whose
    // corner holds one black, all but clear texel: the twin cannot be trimmed, and over the black
    // screen (no camera) that texel adds nothing. Both pairs must draw the same pixels: one magnified, one
    // shrunk (its smaller levels read).
    auto disc = [](int size, bool marked) {
        return Texture::fromRecipe(marked ? "marked" : "disc", size, size, [size, marked](Texture& t) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float d = glm::length(glm::vec2(x, y) - glm::vec2(size * 0.55f, size * 0.45f)) / size;
                    uint8_t* p = &t.rgba[static_cast<size_t>(y * size + x) * 4];
                    p[0] = static_cast<uint8_t>(x * 255 / size), p[1] = static_cast<uint8_t>(y * 255 / size), p[2] = 200;
                    p[3] = static_cast<uint8_t>(std::clamp((0.15f - d) * 2000.0f, 0.0f, 255.0f));
                    // Clear texels are black, so that the filter blends no colour into the marker.
                    if (p[3] == 0) p[0] = p[1] = p[2] = 0;
                }
            if (marked) {
                uint8_t* corner = &t.rgba[0];
                corner[0] = corner[1] = corner[2] = 0;
                corner[3] = 1;
            }
        });
    };
    engine->loadNow(engine->scenes().addScene("Margins", [&](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        const struct {
            int texels;
            bool marked;
            glm::vec2 at;
        } pictures[] = {{32, false, {-300, 150}}, {32, true, {300, 150}}, {512, false, {-300, -200}}, {512, true, {300, -200}}};
        for (const auto& p : pictures) {
            GameObject& o = e.CreateObject("Picture", &canvas);
            o.transform().setLocalPosition({p.at.x, p.at.y, 0.0f});
            Image& image = o.AddComponent<Image>();
            image.size = {300, 300};
            image.sprite = disc(p.texels, p.marked);
        }
    }));
    frames(2);
    const Picture shot = shoot("margins");
    // Canvas scale 0.5: each picture is 150 px wide, the twins 300 px apart.
    int differing = 0, lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            const glm::vec3 a = shot.at(x, y), b = shot.at(x + 300, y);
            differing += a != b ? 1 : 0;
            lit += a != glm::vec3(0.0f) ? 1 : 0;
        }
    EXPECT_GT(lit, 500) << "the discs are drawn";
    EXPECT_EQ(differing, 0) << "a trimmed picture draws the pixels its untrimmed twin draws";
}

// A screen picture, trimmed to its visible part or drawn whole, is painted once for its upload and
// read at its full size alone: no second painting for a chain of smaller levels it never reads.
TEST_F(RenderTest, ScreenPicturesArePaintedOnceAndKeepTheirFullSizeAlone) {
    if (!open()) return;
    struct Painted {
        const char* what;
        glm::vec2 size;     // on the canvas
        int margin;         // clear texels round a filled middle
        int paints = 0;
    };
    Painted pictures[] = {{"wide clear margin (trimmed)", {300, 300}, 40}, {"filled to its edges", {120, 60}, 0}};
    std::vector<std::shared_ptr<Texture>> sprites;
    for (Painted& p : pictures)
        sprites.push_back(Texture::fromRecipe(p.what, 128, 128, [&p](Texture& t) {
            ++p.paints;
            for (int y = p.margin; y < t.height - p.margin; ++y)
                for (int x = p.margin; x < t.width - p.margin; ++x) {
                    uint8_t* px = &t.rgba[static_cast<size_t>(y * t.width + x) * 4];
                    px[0] = px[3] = 255;
                }
        }));
    engine->loadNow(engine->scenes().addScene("Pictures", [&](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (size_t i = 0; i < sprites.size(); ++i) {
            GameObject& o = e.CreateObject("Picture", &canvas);
            o.transform().setLocalPosition({-300.0f + 600.0f * static_cast<float>(i), 0.0f, 0.0f});
            Image& image = o.AddComponent<Image>();
            image.size = pictures[i].size;
            image.sprite = sprites[i];
        }
    }));
    frames(3);
    const Picture shot = shoot("painted-once");
    for (size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(pictures[i].paints, 1) << pictures[i].what;
        EXPECT_FALSE(sprites[i]->painted()) << pictures[i].what << ": its pixels let go once uploaded";
    }
    // Canvas scale 0.5: the pictures' middles, 150 px either side of the centre, are red.
    EXPECT_EQ(shot.at(kWidth / 2 - 150, kHeight / 2), glm::vec3(255.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot.at(kWidth / 2 + 150, kHeight / 2), glm::vec3(255.0f, 0.0f, 0.0f));
}

TEST(GlFillCounterTest, DescribeNamesWhatWasCounted) {
    GlFillCounter::Counts both;
    both.written[GlFillCounter::kScene] = 900, both.shaded[GlFillCounter::kScene] = 1500;
    both.written[GlFillCounter::kUi] = 40, both.shaded[GlFillCounter::kUi] = 48;
    GlFillCounter::Counts writtenOnly;
    writtenOnly.written[GlFillCounter::kScene] = 900, writtenOnly.written[GlFillCounter::kUi] = 0;
    const struct {
        const char* what;
        GlFillCounter::Counts counts;
        std::string line;
    } cases[] = {
        {"both counts", both, "of 1000 pixels the scene wrote 900 and shaded 1500 fragments, the UI wrote 40 and shaded 48 fragments"},
        {"a driver without the statistics", writtenOnly, "of 1000 pixels the scene wrote 900, the UI wrote 0"},
        {"nothing counted (OpenGL ES)", GlFillCounter::Counts{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GlFillCounter::describe(c.counts, 1000), c.line) << c.what;
}

TEST_F(RenderTest, DrawStatsCountThePixelsWrittenAndTheFragmentsShaded) {
    setenv("BIKERACE_DRAW_STATS", "1", 1);
    const bool opened = open();
    unsetenv("BIKERACE_DRAW_STATS");
    if (!opened) return;
    loadBoxes();
    frames(125);
    std::string report;
    for (const std::string& line : engine->log().lines())
        if (line.find("Renderer: ") != std::string::npos) report = line;
    ASSERT_NE(report, "") << "a report every 120 frames";
    long pixels = 0, written = 0, shaded = 0;
    const size_t fill = report.find("; of ");
    ASSERT_NE(fill, std::string::npos) << report;
    const size_t at = fill + 2;
    // The scene covers the whole screen (sky and boxes) at least once; a fragment is shaded before
    // the depth test decides whether it is written.
    if (std::sscanf(report.c_str() + at, "of %ld pixels the scene wrote %ld and shaded %ld", &pixels, &written, &shaded) == 3) {
        EXPECT_GE(written, pixels) << report;
        EXPECT_GE(shaded, written) << report;
    } else {
        ASSERT_EQ(std::sscanf(report.c_str() + at, "of %ld pixels the scene wrote %ld", &pixels, &written), 2) << report;
        EXPECT_GE(written, pixels) << report;
    }
    EXPECT_EQ(pixels, long{kWidth} * kHeight) << report;
    EXPECT_NE(report.find("the UI wrote "), std::string::npos) << report;
}

// The census of the scene's fill by part: a box hidden behind a nearer one covers pixels and is
// shaded but never written, the nearer one and the sky are written; the sky covers the whole
// screen. The report of the frame before stays as it was.
TEST_F(RenderTest, FillCensusCountsEachPartOnItsOwn) {
    setenv("BIKERACE_DRAW_STATS", "census", 1);
    const bool opened = open();
    unsetenv("BIKERACE_DRAW_STATS");
    if (!opened) return;
    engine->loadNow(engine->scenes().addScene("Hidden", [](Engine& e) {
        GameObject& cam = e.CreateObject("Main Camera");
        cam.transform().setPosition({0.0f, 0.0f, -8.0f});
        cam.AddComponent<Camera>();
        GameObject& near = e.CreateObject("Near");
        near.transform().setPosition({0.0f, 0.0f, -4.0f});
        near.AddComponent<MeshRenderer>(Mesh::box("NearBox", glm::vec3(2.0f)), paint("near", {1, 0, 0, 1}));
        GameObject& far = e.CreateObject("Far");
        far.AddComponent<MeshRenderer>(Mesh::box("FarBox", glm::vec3(1.0f)), paint("far", {0, 1, 0, 1}));
        renderSettings(e).skybox = paint("sky", {0.2f, 0.4f, 0.9f, 1.0f});
    }));
    frames(122);
    std::string census, report;
    for (const std::string& line : engine->log().lines()) {
        if (line.find("Renderer fill by part: ") != std::string::npos) census = line;
        if (line.find("Renderer: ") != std::string::npos) report = line;
    }
    ASSERT_NE(report, "") << "the report every 120 frames";
    EXPECT_EQ(report.find("FarBox"), std::string::npos) << report;
    ASSERT_NE(census, "") << "the census in the frame after the report";
    const long pixels = long{kWidth} * kHeight;
    EXPECT_NE(census.find("of " + std::to_string(pixels) + " pixels: "), std::string::npos) << census;
    struct Fill {
        long shaded = -1, covered = -1, written = -1;
    };
    auto part = [&](const std::string& name) {
        Fill f;
        const size_t at = census.find(" " + name + " shaded ");
        if (at != std::string::npos)
            std::sscanf(census.c_str() + at + name.size() + 2, "shaded %ld covered %ld written %ld", &f.shaded,
                        &f.covered, &f.written);
        return f;
    };
    const Fill near = part("NearBox"), far = part("FarBox"), sky = part("Sky");
    ASSERT_GE(near.written, 0) << census;
    ASSERT_GE(far.written, 0) << census;
    ASSERT_GE(sky.written, 0) << census;
    EXPECT_EQ(near.covered, near.written) << "nothing hides the near box: " << census;
    EXPECT_GT(far.covered, 0) << census;
    EXPECT_EQ(far.written, 0) << "wholly behind the near box: " << census;
    EXPECT_EQ(sky.covered, pixels) << "the whole sky, behind the boxes too: " << census;
    EXPECT_EQ(near.written + sky.written, pixels) << "each pixel written once: " << census;
    // A driver without the statistics counts only what is covered and written.
    if (near.shaded > 0) {
        EXPECT_GE(far.shaded, far.covered) << "shaded before the depth test hides it: " << census;
        EXPECT_GE(near.shaded, near.covered) << census;
    }
}
