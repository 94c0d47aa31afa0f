// The pickups on the lanes and the coin sets with their gold coins. A fixed set, recycled ahead by
// boostercollision: each one lands one carry distance ahead of its scene place at the start, and
// again every time the rider passes or takes it, so the spacing below holds for the whole race.
#include <string>

#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Mesh.h"
#include "scenes/GameplayRoadWorldParts.h"
#include "scenes/Models.h"
#include "scenes/SoundBank.h"

namespace scenes::roadworld {

namespace {

// Brighter than white, so the shine still glows on faces turned from the sun.
const glm::vec4 kSparkle{1.6f, 1.35f, 0.55f, 0.8f};

struct Place {
    const char* name;
    float x;
    float z;  // scene place; the race starts one carry distance further on
};
// Boosts every 85 from z 60 (carry 170).
constexpr Place kBoosts[] = {{"boost pickup 1", -13.0f, -110.0f}, {"boost pickup 2", -11.0f, -25.0f}};
// One life: at z 100 in level 1, where it stays; from level 2 on at 450, 800, 1150 (carry 350).
constexpr Place kLife{"PowerUpYellow", -12.0f, 100.0f};
// Red items every 65, offset by 33 (carry 65).
constexpr Place kReds[] = {{"RedGem 1", -11.0f, -20.0f}, {"RedGem 2", -13.0f, 13.0f}};
// Coin sets 27 apart from z 30 (carry 80): about 70 gold coins on the way to the first finish.
constexpr Place kCoinSets[] = {{"CoinSet 1", -12.0f, -50.0f}, {"CoinSet 2", -13.0f, -23.0f}, {"CoinSet 3", -11.0f, 4.0f}};
constexpr int kCoinsPerSet = 4;
constexpr float kCoinSpacing = 2.0f;

// The shine left where a coin was taken.
std::shared_ptr<eng::Mesh> sparkle() {
    const auto ray = eng::Mesh::box("SparkleRay", {0.04f, 0.42f, 0.04f});
    return merged("Sparkle", {{ray}, {ray, {}, {0, 0, 90}}, {ray, {}, {0, 0, 45}}, {ray, {}, {0, 0, -45}}});
}

struct Kit {
    eng::GameObject* rider;
    std::shared_ptr<eng::AudioClip> pickupSound;
    std::shared_ptr<eng::AudioClip> coinSound;
};

eng::GameObject& pickup(eng::Engine& engine, const Kit& kit, const Place& p) {
    auto& o = engine.CreateObject(p.name);
    o.transform().setPosition({p.x, 0.0f, p.z});
    auto& b = o.AddComponent<game::boostercollision>();
    b.player = *kit.rider;
    return o;
}

// The kit's pickup of that kind under the item, its floating part spinning.
void look(eng::Engine& engine, eng::GameObject& item, models::PickupKind kind, float spinPeriod) {
    const models::PickupParts parts = models::pickup(engine, &item, kind, "Look");
    if (parts.look) spin(*parts.look, spinPeriod);
}

void coinSet(eng::Engine& engine, const Kit& kit, const Place& p) {
    // The set has no volume of its own and stands past its last coin: it moves on once the rider is
    // through all of them.
    auto& set = pickup(engine, kit, p);
    const auto star = sparkle();
    const auto shine = paint("Sparkle", kSparkle);
    for (int i = 0; i < kCoinsPerSet; ++i) {
        auto& coin = engine.CreateObject(game::coinCounter::kGoldCoin, &set);
        coin.transform().setLocalPosition({0.0f, 0.0f, -1.0f - kCoinSpacing * static_cast<float>(i)});
        triggerVolume(coin, {0.6f, 2.0f, 0.5f});
        coin.AddComponent<eng::AudioSource>();
        auto& face = models::coin(engine, &coin, "GoldFace");
        face.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
        spin(face, 1.2f);
        auto& taken = shape(engine, &coin, "TakenFace", {0.0f, 0.8f, 0.0f}, star, shine);
        taken.SetActive(false);
        auto& counter = coin.AddComponent<game::coinCounter>();
        counter.coin_1 = face;
        counter.coin_2 = taken;
        counter.coin_Sound = kit.coinSound;
    }
}

}  // namespace

void buildPickups(eng::Engine& engine, eng::GameObject& rider) {
    const Kit kit{&rider, sound(engine, "pickup"), sound(engine, "coin")};
    for (const Place& p : kBoosts) {
        auto& o = pickup(engine, kit, p);
        triggerVolume(o, {0.7f, 2.0f, 0.7f});
        o.GetComponent<game::boostercollision>()->audioSound = kit.pickupSound;
        look(engine, o, models::PickupKind::Boost, 1.6f);
    }
    {
        auto& o = pickup(engine, kit, kLife);
        triggerVolume(o, {0.8f, 2.0f, 0.8f});
        o.AddComponent<eng::AudioSource>();
        o.GetComponent<game::boostercollision>()->audioSound = kit.pickupSound;
        look(engine, o, models::PickupKind::Life, 2.0f);
    }
    for (const Place& p : kReds) {
        auto& o = pickup(engine, kit, p);
        triggerVolume(o, {0.7f, 2.0f, 0.7f});
        look(engine, o, models::PickupKind::RedItem, 1.4f);
    }
    for (const Place& p : kCoinSets) coinSet(engine, kit, p);
}

}  // namespace scenes::roadworld
