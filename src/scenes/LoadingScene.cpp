// Build index 2: the loading screen between the main menu and the shop.
#include "game/menus/TargetedFPS.h"
#include "game/menus/splashTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
constexpr float kBarWidth = 600.0f;
constexpr float kBarY = -250.0f;
// The picture starts at the bar's left end and rides 550 units along it.
constexpr float kBikeStartX = -275.0f;
}  // namespace

void buildLoading(eng::Engine& engine) {
    using namespace kit::colour;
    kit::camera(engine, {0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, kInk);

    auto& ui = kit::canvas(engine);
    kit::image(engine, ui, "Backdrop", {0.0f, 0.0f}, {1280.0f, 720.0f}, kInk);
    kit::text(engine, ui, "Title", "BIKE RACE", {0.0f, 60.0f}, {900.0f, 120.0f}, 80);

    auto& panel = kit::image(engine, ui, "BgPanel", {0.0f, 0.0f}, {1280.0f, 720.0f}, kSky).gameObject();
    kit::text(engine, panel, "Heading", "LOADING...", {0.0f, 200.0f}, {800.0f, 100.0f}, 64);
    kit::text(engine, panel, "Tip", "Pedal hard, dodge the traffic and beat your rivals to the finish line.",
              {0.0f, 40.0f}, {1000.0f, 120.0f}, 30, kInk);
    kit::image(engine, panel, "BarTrack", {0.0f, kBarY}, {kBarWidth, 30.0f}, kShade);
    auto& bar = kit::image(engine, panel, "loadingBar", {0.0f, kBarY}, {kBarWidth, 30.0f}, kGreen);
    bar.filled = true;
    bar.fillMethod = eng::FillMethod::Horizontal;
    bar.setFillAmount(0.0f);

    // A little bicycle: a frame and two wheels.
    auto& bike = kit::group(engine, panel, "bike", {kBikeStartX, kBarY + 50.0f});
    kit::image(engine, bike, "Frame", {0.0f, 5.0f}, {44.0f, 8.0f}, kRed);
    const auto wheel = kit::discTexture("Wheel", kInk);
    kit::image(engine, bike, "BackWheel", {-20.0f, -10.0f}, {26.0f, 26.0f}, kWhite, wheel);
    kit::image(engine, bike, "FrontWheel", {20.0f, -10.0f}, {26.0f, 26.0f}, kWhite, wheel);
    panel.SetActive(false);

    auto& screen = engine.CreateObject("LoadingScreen");
    screen.AddComponent<game::TargetedFPS>().mainmenu = true;
    auto& loading = screen.AddComponent<game::splashTexture>();
    loading.loadingBar = bar;
    loading.bike = bike;
    loading.BgPanel = panel;
    loading.Fpstext = kit::frameRateText(engine, ui);
}

}  // namespace scenes
