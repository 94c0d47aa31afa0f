// A watched race's marks: what the player sees over a kept race played back from the mode screen.
// Built last, over the race's own screen, and only while a race is watched; the race beneath is
// built as it was ridden, so that it plays the same.
#include <string>

#include "game/replay/ReplayMarks.h"
#include "game/replay/Watching.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

namespace scenes::gameplay {

namespace {

using namespace kit::colour;
const glm::vec4 kMarkPlate{0.45f, 0.06f, 0.09f, 0.86f};
const glm::vec4 kMarkEdge{1.0f, 1.0f, 1.0f, 0.35f};
const glm::vec4 kLive{1.0f, 0.22f, 0.2f, 1.0f};

std::string markLine(const game::Watching::Kept& race) {
    return "LEVEL " + std::to_string(race.level) + " - " + race.secondsText() + " s";
}

// The pause button stays where it was, for the recorded taps that paused the race, but is not
// drawn: the player watching has nothing to pause.
void hideFace(eng::Engine& engine, const char* name) {
    if (eng::GameObject* o = engine.Find(name))
        if (auto* img = o->GetComponent<eng::Image>()) img->color.w = 0.0f;
}

}  // namespace

void buildReplayMarks(eng::Engine& engine) {
    const auto* watching = engine.service<game::Watching>();
    if (!watching || !watching->playing()) return;
    const game::Watching::Kept& race = *watching->playing();
    hideFace(engine, "PauseButton");
    hideFace(engine, "PauseIcon");

    auto& canvas = kit::canvas(engine, "ReplayCanvas");
    auto& marks = canvas.AddComponent<game::ReplayMarks>();
    // Bottom right, clear of the HUD's boxes, the rider and the pause box, where the push pad
    // would be on a phone.
    const glm::vec2 plate{260.0f, 70.0f}, phonePlate{320.0f, 120.0f};
    auto& mark = kit::image(engine, canvas, "ReplayMark", {430.0f, -200.0f}, plate, kWhite,
                            art::panel(engine, "ReplayMark", plate, kMarkPlate, kMarkEdge, 16.0f));
    kit::onPhone(engine, mark.gameObject(),
                 {.at = glm::vec2(440.0f, -170.0f), .size = phonePlate,
                  .sprite = art::panel(engine, "ReplayMarkPhone", phonePlate, kMarkPlate, kMarkEdge, 18.0f)});
    auto& dot = kit::image(engine, mark.gameObject(), "ReplayDot", {-80.0f, 13.0f}, {18.0f, 18.0f}, kWhite,
                           art::disc(engine, "ReplayDot", 32, kLive, kLive));
    kit::onPhone(engine, dot.gameObject(), {.at = glm::vec2(-96.0f, 26.0f), .size = glm::vec2(26.0f, 26.0f)});
    auto& title = kit::text(engine, mark.gameObject(), "ReplayTitle", "REPLAY", {12.0f, 13.0f}, {200.0f, 34.0f}, 30);
    kit::onPhone(engine, title.gameObject(), {.at = glm::vec2(14.0f, 26.0f), .size = glm::vec2(220.0f, 44.0f), .fontSize = 40});
    auto& line = kit::text(engine, mark.gameObject(), "ReplayLevel", markLine(race), {0.0f, -18.0f}, {250.0f, 24.0f}, 18,
                           {0.98f, 0.85f, 0.6f, 1.0f});
    kit::onPhone(engine, line.gameObject(), {.at = glm::vec2(0.0f, -26.0f), .size = glm::vec2(300.0f, 36.0f), .fontSize = 28});

    // The way back to the mode screen, beside Escape and the pad's back: drawn as the race's
    // buttons are, but not one of them, so that no recorded tap can press it.
    const glm::vec2 size{260.0f, 70.0f}, phoneSize{320.0f, 100.0f};
    auto& out = kit::image(engine, canvas, "ReplayBackButton", {430.0f, -290.0f}, size, kWhite,
                           art::button(engine, "ReplayBackButton", size, kBlue));
    kit::onPhone(engine, out.gameObject(), {.at = glm::vec2(440.0f, -295.0f), .size = phoneSize,
                                            .sprite = art::button(engine, "ReplayBackButtonPhone", phoneSize, kBlue)});
    auto& label = kit::text(engine, out.gameObject(), "ReplayBackLabel", "EXIT REPLAY", {}, size, 28);
    kit::onPhone(engine, label.gameObject(), {.size = phoneSize, .fontSize = 34});

    marks.mark = mark.gameObject();
    marks.wayOut = out;
}

}  // namespace scenes::gameplay
