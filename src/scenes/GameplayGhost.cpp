// The ghost of the level's best race: the kept race's rider drawn see-through beside the player,
// and the end screens' line that says how the run compared with it.
#include "game/race/GhostRider.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/Ghosts.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/GameplayParts.h"
#include "scenes/Models.h"
#include "scenes/SceneKit.h"

namespace scenes::gameplay {

namespace {

// Pale and see-through: plainly not a rival, and the road shows through it.
const glm::vec4 kGhostTint{0.75f, 0.9f, 1.0f, 1.0f};
constexpr float kGhostShare = 0.55f;  // how much of the tint a part takes on
constexpr float kGhostAlpha = 0.45f;
// Under the stats on both end screens, above their buttons and the game over's tip.
const glm::vec2 kComparisonAt{0.0f, -76.0f};

void seeThrough(eng::GameObject& o) {
    if (auto* r = o.GetComponent<eng::MeshRenderer>()) {
        eng::Material& m = r->ownMaterial();
        m.color = glm::mix(m.color, kGhostTint, kGhostShare);
        m.color.w = kGhostAlpha;
    }
    for (int i = 0; i < o.transform().childCount(); ++i) seeThrough(o.child(i));
}

eng::Text& comparisonLine(eng::Engine& engine, eng::GameObject& panel) {
    return kit::text(engine, panel, "GhostComparison", "", kComparisonAt, {680.0f, 30.0f}, 22, kit::colour::kGold);
}

}  // namespace

void buildGhost(eng::Engine& engine, const Riders& riders, game::SimpleGUI& race) {
    const auto* ghosts = engine.service<game::Ghosts>();
    if (!ghosts) return;
    auto& prefs = game::prefs(engine);
    auto track = ghosts->forRace(prefs.GetInt("EnvNumber"), prefs, engine.log());
    if (!track) return;

    // No collider, no rigid body, no tag: nothing of the race can bump it, follow it or rank it.
    auto& ghost = engine.CreateObject("Ghost");
    const models::RiderParts parts = models::riderOnBicycle(engine, &ghost, models::playerLook(track->bicycle()), "GhostRacer");
    useLightWheels(*parts.root, lightWheel());
    seeThrough(*parts.root);
    auto& anim = ghost.AddComponent<eng::Animation>();
    anim.AddClip({"ride", 1.0f,
                  [pose = models::keptRiderPose(models::clip::kRide)](eng::GameObject& root, float t) {
                      if (root.transform().childCount() > 0) pose(root.child(0), t);
                  },
                  eng::WrapMode::Loop});
    anim.setDefaultClip("ride");
    anim.playAutomatically = true;

    auto& rider = ghost.AddComponent<game::GhostRider>();
    rider.track = std::move(*track);
    rider.player = *riders.player;
    rider.clearPanel = race.LvlClearPanel;
    rider.overPanel = race.gmOvrpanel;
    if (race.LvlClearPanel) rider.clearLine = comparisonLine(engine, *race.LvlClearPanel);
    if (race.gmOvrpanel) rider.overLine = comparisonLine(engine, *race.gmOvrpanel);
}

}  // namespace scenes::gameplay
