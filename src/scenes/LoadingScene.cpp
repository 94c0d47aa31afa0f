// Build index 2: the loading screen between the main menu and the shop.
#include <glm/vec3.hpp>

#include "game/menus/TargetedFPS.h"
#include "game/menus/splashTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Models.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
// The bar is centred on x = 0, so this width spans -300 to 300. The bicycle's run from -275 to 275
// stays inside those ends.
constexpr float kBarWidth = 600.0f;
constexpr float kBarY = -250.0f;
// The picture starts at the bar's left end and rides 550 units along it.
constexpr float kBikeStartX = -275.0f;
}  // namespace

// Builds two layers on one canvas: a title card (backdrop, title, large bicycle) that shows at
// once, and BgPanel, a countryside with the loading bar that starts hidden. The LoadingScreen
// object made last gets references to the pieces, so they have to exist before it.
void buildLoading(eng::Engine& engine) {
    using namespace kit::colour;
    kit::camera(engine, {0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, kInk);

    auto& ui = kit::canvas(engine);
    kit::reach(kit::image(engine, ui, "Backdrop", {0.0f, 0.0f}, {1280.0f, 720.0f}, kWhite,
                                  kit::gradientTexture(engine, "LoadingBackdrop", {0.05f, 0.06f, 0.10f, 1.0f}, {0.10f, 0.16f, 0.30f, 1.0f}))
                           .gameObject(),
               kit::kAllEdges);
    kit::shadowedText(engine, ui, "Title", "BIKE RACE", {0.0f, 70.0f}, {900.0f, 120.0f}, 84);
    kit::image(engine, ui, "TitleBike", {0.0f, -60.0f}, {128.0f, 96.0f}, kWhite,
               kit::bicyclePicture(engine, models::bicyclePaint(1), models::playerLook(1).jersey));

    // The countryside the little bicycle rides through: sky, hills, grass, clouds.
    auto& panel = kit::image(engine, ui, "BgPanel", {0.0f, 0.0f}, {1280.0f, 720.0f}, kWhite,
                             kit::gradientTexture(engine, "LoadingSky", {0.24f, 0.50f, 0.88f, 1.0f}, {0.72f, 0.86f, 0.98f, 1.0f}))
                      .gameObject();
    kit::reach(panel, kit::kAllEdges);
    // x and y are the centre, z and w the size. Each disc's lower part falls below the screen: the
    // first spans y = -460 to -40 while the picture ends at -360, so only a rounded crest shows.
    const glm::vec4 hills[] = {{-420.0f, -250.0f, 760.0f, 420.0f}, {380.0f, -270.0f, 900.0f, 380.0f}, {0.0f, -300.0f, 700.0f, 300.0f}};
    const glm::vec4 greens[] = {{0.36f, 0.62f, 0.34f, 1.0f}, {0.30f, 0.56f, 0.30f, 1.0f}, {0.42f, 0.68f, 0.36f, 1.0f}};
    // The disc is white, so the tint from greens alone decides a hill's colour. Both arrays need
    // an entry for each of the three passes.
    for (int i = 0; i < 3; ++i)
        kit::image(engine, panel, "Hill", {hills[i].x, hills[i].y}, {hills[i].z, hills[i].w}, greens[i], kit::discTexture("Hill", kWhite, 128));
    kit::reach(kit::image(engine, panel, "Ground", {0.0f, -310.0f}, {1280.0f, 100.0f}, {0.40f, 0.66f, 0.30f, 1.0f}).gameObject(),
               kit::kBottom | kit::kSides);
    const auto puff = kit::discTexture("Cloud", kWhite, 64);
    // A cloud: three puffs on a flat bottom.
    for (glm::vec3 c : {glm::vec3(-470.0f, 250.0f, 1.0f), glm::vec3(450.0f, 210.0f, 1.3f)}) {
        // In c, z is the cloud's scale; in p, x and y are a puff's offset and z its diameter. For
        // the second cloud the first puff lands at x = 450 - 1.3 * 50 = 385 with diameter 91.
        for (glm::vec3 p : {glm::vec3(-50.0f, 0.0f, 70.0f), glm::vec3(0.0f, 20.0f, 95.0f), glm::vec3(55.0f, 0.0f, 75.0f)})
            kit::image(engine, panel, "Cloud", {c.x + c.z * p.x, c.y + c.z * p.y}, glm::vec2(c.z * p.z), kWhite, puff);
        kit::rounded(engine, kit::image(engine, panel, "Cloud", {c.x, c.y - c.z * 16.0f}, c.z * glm::vec2(170.0f, 40.0f), kWhite),
                     c.z * 20.0f, kit::Face::Flat);
    }

    kit::shadowedText(engine, panel, "Heading", "LOADING...", {0.0f, 200.0f}, {800.0f, 100.0f}, 64);
    kit::rounded(engine, kit::image(engine, panel, "TipBox", {0.0f, 45.0f}, {980.0f, 110.0f}, {1.0f, 1.0f, 1.0f, 0.6f}), 24.0f,
                 kit::Face::Flat);
    kit::text(engine, panel, "Tip", "Pedal hard, dodge the traffic and beat your rivals to the finish line.",
              {0.0f, 45.0f}, {920.0f, 110.0f}, 30, kInk);
    // The track is 12 larger than the bar both ways, leaving a rim of 6 all round. Each corner
    // radius is half its own height, which makes the ends full half circles.
    kit::rounded(engine, kit::image(engine, panel, "BarTrack", {0.0f, kBarY}, {kBarWidth + 12.0f, 42.0f}, {0.1f, 0.12f, 0.16f, 0.85f}),
                 21.0f, kit::Face::Flat);
    auto& bar = kit::image(engine, panel, "loadingBar", {0.0f, kBarY}, {kBarWidth, 30.0f}, kGreen);
    kit::rounded(engine, bar, 15.0f, kit::Face::Raised);
    bar.filled = true;
    bar.fillMethod = eng::FillMethod::Horizontal;
    // Starts empty; the bar keeps its full size and only the fill amount changes what is drawn.
    bar.setFillAmount(0.0f);

    // The little bicycle rides along the top of the bar.
    auto& bike = kit::group(engine, panel, "bike", {kBikeStartX, kBarY + 57.0f});
    // The group sits at y = -193 and the picture is 72 high, so its lower edge is at -229, exactly
    // the track's top (-250 + 21). Change the height or the offset of 57 together.
    kit::image(engine, bike, "Picture", {0.0f, 0.0f}, {96.0f, 72.0f}, kWhite,
               kit::bicyclePicture(engine, models::bicyclePaint(1), models::playerLook(1).jersey));
    // Hides the bar, tip and bicycle too, as they are the panel's children.
    panel.SetActive(false);

    auto& screen = engine.CreateObject("LoadingScreen");
    screen.AddComponent<game::TargetedFPS>().mainmenu = true;
    auto& loading = screen.AddComponent<game::splashTexture>();
    loading.loadingBar = bar;
    loading.bike = bike;
    loading.BgPanel = panel;
    // Parented to the canvas rather than the panel, so hiding the panel leaves the counter alone.
    loading.Fpstext = kit::frameRateText(engine, ui);
}

}  // namespace scenes
