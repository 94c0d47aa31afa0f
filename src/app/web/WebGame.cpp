/*
 * Drives a run from a browser page. The page loop calls back for each frame, which refreshes the
 * screen facts, steps the run and hands the store's write count to the saves object; the same
 * count is handed over when the run ends and when the page is hidden. The exported C functions at
 * the bottom forward the page's calls to the object whose pointer start() gave it. The text
 * answers share one buffer, so a returned pointer holds its answer only until the next query, and
 * the page must copy it first.
 */
#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/race/playerControl.h"
#include "game/replay/ReplaySeat.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/InputRecorder.h"
#include "platform/backend/sdl/SdlInputSource.h"
#include "platform/backend/web/EchoAnalytics.h"
#include "platform/backend/web/WebPage.h"
#include "platform/backend/web/WebUrlOpener.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace app {

// The run arrives already assembled, so services added here replace those its assembly registered.
// The loop's callbacks capture this, so the object has to stay at one address for as long as the
// loop can call them.
WebGame::WebGame(std::unique_ptr<Run> run, const Options& options)
    : run_(std::move(run)),
      loop_([this](double seconds) { return frame(seconds); }, [this] { return run_->frameRate(); },
            [this] { ended(); }, options.uncapped),
      saves_(std::filesystem::path(dataFolder(options))) {
    eng::Engine& engine = run_->engine();
    // The page's own services in place of the desktop's: addresses open in a new tab, the share
    // text goes to the share sheet or the clipboard, analytics also show on the console.
    engine.addService<eng::UrlOpener>(std::make_unique<eng::WebUrlOpener>());
    // Only the desktop bridge type has the clipboard hook; with another bridge the cast gives null
    // and sharing is left as it was.
    if (auto* bridge = dynamic_cast<eng::DesktopJavaBridge*>(&eng::javaBridge(engine)))
        bridge->onClipboard([](const std::string& text) { eng::web::shareText(text); });
    // The echo wraps a JSON lines writer on the data folder's analytics file.
    engine.addService<eng::Analytics>(std::make_unique<eng::EchoAnalytics>(
        std::make_unique<eng::JsonLinesAnalytics>(std::filesystem::path(dataFolder(options)) / eng::JsonLinesAnalytics::kFileName, engine.log()),
        engine.log()));
}

void WebGame::start() {
    // Set before the loop starts, so the page has its handle by the first frame.
    EM_ASM({ Module.bikeraceHandle = $0; }, this);
    loop_.start();
}

bool WebGame::frame(double seconds) {
    // The layout follows the page's screen as it is now: turned, resized, touched or not.
    eng::Application& app = run_->engine().app();
    app.setPixelsPerCssPixel(eng::web::pixelsPerCssPixel());
    app.setTouchScreen(eng::web::touchScreen());
    // The result is held rather than returned at once, so that a save made in the last frame is
    // counted too.
    const bool more = run_->frame(seconds);
    saves_.afterFrame(saveCount());
    return more;
}

// The store is looked up on every call because watching a best race swaps another one in; a
// pointer kept from earlier could count the wrong store's writes.
uint64_t WebGame::saveCount() const {
    const auto* prefs = run_->engine().service<eng::PrefsStore>();
    return prefs ? prefs->writes() : 0;
}

void WebGame::ended() {
    const int code = run_->finish();
    // Counted after finish(), whose final save may have added a write.
    saves_.afterFrame(saveCount());
    run_->engine().log().info("the run ended with code " + std::to_string(code));
}

void WebGame::tilt(float x, float y, float z) {
    // The page's devices sit behind the race recorder and the seat that a watched race takes over.
    eng::InputSource* source = &eng::input(run_->engine()).source();
    // Looks at four sources at most: with a recorder over a seat over the SDL source, the third
    // pass delivers the tilt. A source of another type ends the walk and the sample is dropped.
    for (int depth = 0; source && depth < 4; ++depth) {
        if (auto* sdl = dynamic_cast<eng::SdlInputSource*>(source)) {
            sdl->setSensorTilt({x, y, z});
            return;
        }
        if (auto* recorder = dynamic_cast<eng::InputRecorder*>(source)) source = &recorder->player();
        else if (auto* seat = dynamic_cast<game::ReplaySeat*>(source)) source = &seat->player();
        else return;
    }
}

void WebGame::pageHidden() {
    // Once the loop is over there is no race left to pause or recording to mark.
    if (loop_.over()) return;
    run_->playerLeft();
    // Handed over now, because a hidden page may get no further animation frame to do it.
    saves_.afterFrame(saveCount());
}

// Answers "x,y", or an empty string when the button is missing or unusable, or the screen has no
// size to divide by.
const char* WebGame::buttonAt(const std::string& name) {
    answer_.clear();
    eng::Engine& engine = run_->engine();
    eng::GameObject* object = engine.Find(name);
    const auto* button = object ? object->GetComponent<eng::Button>() : nullptr;
    const float sw = static_cast<float>(engine.app().screenWidth());
    const float sh = static_cast<float>(engine.app().screenHeight());
    if (!button || !button->usable() || sw <= 0.0f || sh <= 0.0f) return answer_.c_str();
    // Screen pixels from the bottom left to the page's CSS pixels from the top left.
    const glm::vec2 centre = button->screenRect().center();
    const glm::vec2 css = eng::web::canvasCssSize();
    char text[64];
    // On an 800x600 screen shown at 400x300 CSS pixels, a centre of (200, 450) gives "100.0,75.0".
    std::snprintf(text, sizeof text, "%.1f,%.1f", centre.x * css.x / sw, (sh - centre.y) * css.y / sh);
    answer_ = text;
    return answer_.c_str();
}

const char* WebGame::layout() {
    eng::Engine& engine = run_->engine();
    const float k = engine.app().pixelsPerCssPixel();
    const float sh = static_cast<float>(engine.app().screenHeight());
    // The top edge is yMax, as y grows upwards on the screen: with k = 2 and a height of 600, a
    // rect at (100, 400) sized 200x50 becomes [50, 75, 100, 25].
    auto box = [&](const eng::Rect& r) {
        return nlohmann::json::array({r.x / k, (sh - r.yMax()) / k, r.w / k, r.h / k});
    };
    nlohmann::json buttons = nlohmann::json::array(), texts = nlohmann::json::array();
    auto& ui = eng::ui(engine);
    for (const eng::Button* b : ui.buttonsInSceneOrder()) {
        const eng::Rect r = b->screenRect();
        // A button is listed only if a hit at its own centre finds it, which leaves out one
        // covered there by another.
        if (b->usable() && ui.buttonAt(r.center()) == b) buttons.push_back({{"name", b->gameObject().name()}, {"rect", box(r)}});
    }
    for (const auto& o : engine.objects()) {
        const auto* t = o->GetComponent<eng::Text>();
        if (!t || o->destroyPending() || !o->activeInHierarchy() || !t->enabled() || t->text.empty()) continue;
        texts.push_back({{"name", o->name()}, {"text", t->text}, {"size", t->screenFontSize() / k}, {"rect", box(t->screenRect())}});
    }
    nlohmann::json out = {{"phone", engine.app().phoneLayout()}, {"touch", engine.app().touchScreen()},
                          {"pixelsPerCss", k}, {"buttons", buttons}, {"texts", texts}};
    answer_ = out.dump();
    return answer_.c_str();
}

const char* WebGame::probe() {
    eng::Engine& engine = run_->engine();
    nlohmann::json out = {{"scene", engine.scenes().activeName()}, {"frame", engine.time().frameCount()}};
    const auto& rider = game::playerControl::instance;
    // Null rather than left out when there is no rider, so the key can always be read.
    out["riderX"] = rider ? nlohmann::json(rider->transform().position().x) : nlohmann::json(nullptr);
    // The best race riding again beside the player, where it is now.
    if (const eng::GameObject* ghost = engine.Find("Ghost")) {
        const glm::vec3 at = ghost->transform().position();
        out["ghost"] = {at.x, at.y, at.z};
    } else {
        out["ghost"] = nullptr;
    }
    out["raceRunning"] = game::playerControl::raceRunning();
    out["speed"] = game::playerControl::speed;
    out["braking"] = game::playerControl::isBreak;
    // The fingers the game holds now, in the page's CSS pixels, so that a test can tell them apart.
    const float sw = static_cast<float>(engine.app().screenWidth());
    const float sh = static_cast<float>(engine.app().screenHeight());
    const glm::vec2 css = eng::web::canvasCssSize();
    nlohmann::json fingers = nlohmann::json::array();
    // An ended or cancelled touch is no longer held, so it is skipped; the size checks guard the
    // divisions below.
    for (const eng::Touch& t : eng::input(engine).touches())
        if (sw > 0.0f && sh > 0.0f && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled)
            fingers.push_back({{"id", t.fingerId}, {"x", t.position.x * css.x / sw}, {"y", (sh - t.position.y) * css.y / sh}});
    out["touches"] = fingers;
    // During a watched race the store holds the recording's preferences, so these are its figures
    // and not the player's. Without a store the three keys are absent.
    if (const auto* prefs = engine.service<eng::PrefsStore>()) {
        const game::SavedProgress saved = game::SavedProgress::of(*prefs);
        out["coins"] = saved.coins;
        out["levels"] = saved.levels;
        out["bicycles"] = saved.bicycles;
    }
    answer_ = out.dump();
    return answer_.c_str();
}

void WebGame::showMessage(const std::string& text) { eng::web::showMessage(text); }

}  // namespace app

// The page's calls, each with the handle WebGame::start gave it.
extern "C" {

EMSCRIPTEN_KEEPALIVE void bikerace_web_tilt(app::WebGame* game, float x, float y, float z) { game->tilt(x, y, z); }

EMSCRIPTEN_KEEPALIVE void bikerace_web_page_hidden(app::WebGame* game) { game->pageHidden(); }

EMSCRIPTEN_KEEPALIVE const char* bikerace_web_button_at(app::WebGame* game, const char* name) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty name.
    return game->buttonAt(name ? name : "");
}

EMSCRIPTEN_KEEPALIVE const char* bikerace_web_probe(app::WebGame* game) { return game->probe(); }

EMSCRIPTEN_KEEPALIVE const char* bikerace_web_layout(app::WebGame* game) { return game->layout(); }

}
