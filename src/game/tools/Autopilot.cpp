#include "game/tools/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/ads/LevelCompleteAd.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/scenery/cycleMove.h"
#include "game/state/Prefs.h"
#include "game/tools/RaceWatch.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

constexpr int kRefreshFrames = 30;
constexpr int kMaxRemembered = 256;
constexpr float kRiderHalfWidth = 0.3f;
constexpr float kRiderHalfDepth = 0.8f;
constexpr float kMargin = 0.2f;
constexpr float kLaneStep = 0.25f;
// Staying on a lane is worth this much against a lane that looks a little better.
constexpr float kStickiness = 2.0f;
// The rider moves sideways at 4 units a second at full tilt; the keyboard's axis settles at 3 a
// second, so a let-go key still carries the rider (2/3) a^2 further.
constexpr float kKeyDrift = 2.0f / 3.0f;
constexpr float kTiltGain = 4.0f;
// No rider or vehicle of a race goes faster than this; more is a jump.
constexpr float kFastest = 40.0f;
constexpr float kSpeedSmoothing = 0.3f;
// A step back this long in one frame is a vehicle starting over, not a speed.
constexpr float kJumpBack = 3.0f;
// Seconds around a vehicle's due restart in which its start point counts as taken.
constexpr double kRelaunchWindow = 0.5;
// A rider behind counts when it is this much faster.
constexpr float kCatchingUp = 3.0f;
// What a pickup in the lane is worth against a small detour (a hurdle ahead costs 100 and more).
constexpr float kBoostWorth = 20.0f;
constexpr float kLifeWorth = 20.0f;
constexpr float kCoinWorth = 3.0f;
constexpr float kPickupReach = 0.5f;
// Seconds after a boost during which its ending still cuts short any new boost.
constexpr double kBoostSettle = 1.7;

// The half extents of an object's box in the world, or a rider's when it has none.
void halfSize(const eng::GameObject& o, float& halfWidth, float& halfDepth) {
    halfWidth = kRiderHalfWidth;
    halfDepth = kRiderHalfDepth;
    if (const auto* box = o.GetComponent<eng::Collider>()) {
        const glm::vec3 scale = o.transform().lossyScale();
        halfWidth = 0.5f * std::abs(box->size.x * scale.x);
        halfDepth = 0.5f * std::abs(box->size.z * scale.z);
    }
}

}  // namespace

eng::InputSnapshot Autopilot::poll(int frame, eng::Log&) {
    eng::InputSnapshot s;
    const auto& scenes = engine_->scenes();
    if (scenes.activeName() != RaceWatch::kRaceScene) {
        flow_.poll(frame, s);
        return s;
    }
    if (scenes.loadCount() != seenLoads_) {
        // A new race: nothing of the last one carries over.
        seenLoads_ = scenes.loadCount();
        race_.reset(engine_->FindObjectOfType<SimpleGUI>(true));
        haveTarget_ = false;
        offerSeen_ = videoSeen_ = endSeen_ = -1;
        yesPressed_ = false;
        lastPress_ = frame - kReaction;
        raceStart_ = engine_->time().timeExact();
        boostSeen_ = -kBoostSettle;
        obstacles_.clear();
        refresh();
        refreshedAt_ = frame;
    } else if (frame - refreshedAt_ >= kRefreshFrames) {
        refresh();
        refreshedAt_ = frame;
    }

    track(engine_->time().deltaTime());
    playerControl* rider = playerControl::instance.get();
    if (!rider || !rider->gameObject().activeInHierarchy()) return s;

    pressButtons(frame, s);
    // A player keeps pushing from the lights to the line, through a stop and a revive.
    holdPush(s);
    if (!playerControl::raceRunning()) return s;

    const glm::vec3 at = rider->transform().position();
    gather(at);
    target_ = chooseLane(at);
    if (engine_->app().isDevelopmentRun())
        steerKeys(s, at.x);
    else
        steerTilt(s, at.x);
    return s;
}

void Autopilot::refresh() {
    std::vector<Obstacle> before = std::move(obstacles_);
    obstacles_.clear();
    auto moving = [&](eng::GameObject* o) {
        Obstacle ob;
        ob.object.reset(o);
        halfSize(*o, ob.halfWidth, ob.halfDepth);
        // Keep what was learnt of its speed.
        for (const Obstacle& old : before)
            if (!old.fixed && old.object.get() == o) {
                ob.lastZ = old.lastZ;
                ob.speed = old.speed;
                ob.seen = old.seen;
            }
        obstacles_.push_back(ob);
    };
    auto relaunchOf = [&](const eng::GameObject* o) {
        for (const Obstacle& old : before)
            if (old.fixed && old.object.get() == o) return old.relaunchAt;
        return raceStart_ + cycleMove::kFirstLaunch;
    };
    for (eng::GameObject* o : engine_->FindGameObjectsWithTag("cycle")) moving(o);
    for (eng::GameObject* o : engine_->FindGameObjectsWithTag("Hurdle")) {
        moving(o);
        // Traffic is put back to where it set out from every few seconds, whoever is there: its
        // start is an obstacle about the time that happens. It follows its vehicle in the list.
        if (const auto* run = o->GetComponent<cycleMove>()) {
            obstacles_.back().hasStart = true;
            Obstacle start = obstacles_.back();
            start.fixed = true;
            start.hasStart = false;
            start.at = run->startPoint;
            start.speed = 0.0f;
            start.relaunchAt = relaunchOf(o);
            obstacles_.push_back(start);
        }
    }

    pickups_.clear();
    if (pickupsVersion_ != engine_->structureVersion()) {
        boosters_ = engine_->FindObjectsOfType<boostercollision>(true);
        coins_ = engine_->FindObjectsOfType<coinCounter>(true);
        pickupsVersion_ = engine_->structureVersion();
    }
    // As the engine's own search for shown ones would find them.
    auto shown = [](const eng::Component* c) { return !c->destroyed() && c->gameObject().activeInHierarchy(); };
    for (boostercollision* b : boosters_) {
        if (!shown(b)) continue;
        const std::string& name = b->gameObject().name();
        if (boostercollision::isBoost(name)) pickups_.push_back({b->gameObject(), kBoostWorth});
        if (boostercollision::isLife(name)) pickups_.push_back({b->gameObject(), kLifeWorth});
    }
    for (coinCounter* c : coins_)
        if (shown(c) && c->gameObject().name() == coinCounter::kGoldCoin) pickups_.push_back({c->gameObject(), kCoinWorth});
}

void Autopilot::track(float dt) {
    const double now = engine_->time().timeExact();
    for (size_t i = 0; i < obstacles_.size(); ++i) {
        Obstacle& ob = obstacles_[i];
        const eng::GameObject* o = ob.object.get();
        if (!o) continue;
        if (ob.fixed) {
            // Not seen starting over when it was due (it may have been at its start already).
            while (ob.relaunchAt + kRelaunchWindow < now) ob.relaunchAt += cycleMove::kLaunchEvery;
            continue;
        }
        const float z = o->transform().position().z;
        if (ob.seen && dt > 0.0f) {
            const float step = z - ob.lastZ;
            if (step < -kJumpBack) {
                // It started over: the next time is one period on.
                if (ob.hasStart && i + 1 < obstacles_.size())
                    obstacles_[i + 1].relaunchAt = now + cycleMove::kLaunchEvery;
            } else {
                // Smoothed, so that riders catching up in jumps count at their mean pace.
                const float pace = std::clamp(step / dt, -kFastest, kFastest);
                ob.speed += kSpeedSmoothing * (pace - ob.speed);
            }
        }
        ob.lastZ = z;
        ob.seen = true;
    }
}

void Autopilot::press(eng::InputSnapshot& s, const char* name, int frame) {
    s.buttonPresses.emplace_back(name);
    if (pressed_.size() >= kMaxRemembered) pressed_.erase(pressed_.begin());
    pressed_.emplace_back(name);
    lastPress_ = frame;
}

void Autopilot::pressButtons(int frame, eng::InputSnapshot& s) {
    SimpleGUI* race = race_.get();
    if (!race || frame - lastPress_ < kReaction) return;
    auto shown = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };

    if (leaveEndScreen(frame, s)) return;

    // The video offer: try the video, and say no once it is plain that none is coming.
    if (shown(race->VideoPanel)) {
        if (videoSeen_ < 0) videoSeen_ = frame;
        if (!yesPressed_ && frame - videoSeen_ >= kReaction) {
            press(s, kVideoYesButton, frame);
            yesPressed_ = true;
        } else if (yesPressed_ && frame - videoSeen_ >= kVideoPatience) {
            press(s, kVideoNoButton, frame);
        }
        return;
    }
    videoSeen_ = -1;
    yesPressed_ = false;

    if (shown(race->lifeBar) && SimpleGUI::isRevive) {
        if (offerSeen_ < 0) offerSeen_ = frame;
        if (frame - offerSeen_ >= kReaction) press(s, kReviveButton, frame);
        return;
    }
    offerSeen_ = -1;

    // A boost's end keeps ending boosts for a moment after: a new one waits for that to pass.
    const double now = engine_->time().timeExact();
    if (playerControl::isBoost) boostSeen_ = now;
    const bool boostSettled = now - boostSeen_ > kBoostSettle;
    // Without a bicycle's boost strength a boost would never end: it is left alone.
    const bool boostWorks = playerControl::boost_speed > 0.0f;
    if (playerControl::raceRunning() && boostercollision::boostCount >= 1 && !playerControl::isBoost && boostSettled &&
        boostWorks) {
        playerControl* rider = playerControl::instance.get();
        eng::GameObject* button = rider ? rider->flashing_Button.get() : nullptr;
        const auto* b = button ? button->GetComponent<eng::Button>() : nullptr;
        if (b && b->usable()) press(s, button->name().c_str(), frame);
    }
}

bool Autopilot::leaveEndScreen(int frame, eng::InputSnapshot& s) {
    SimpleGUI* race = race_.get();
    const bool won = race->LvlClearPanel && race->LvlClearPanel->activeInHierarchy();
    const bool lost = race->gmOvrpanel && race->gmOvrpanel->activeInHierarchy();
    if (!won && !lost) {
        endSeen_ = -1;
        return false;
    }
    if (endSeen_ < 0) {
        endSeen_ = frame;
        endSeenTime_ = engine_->time().timeExact();
    }
    const bool buttons = race->buttonPanel && race->buttonPanel->activeInHierarchy();
    if (frame - endSeen_ < kEndScreenPause) return true;
    if (flow_.leading()) {
        // A full-screen advert is sat through and closed once it offers that.
        if (engine_->Find("AdScreen")) {
            if (engine_->Find("AdClose")) press(s, "AdClose", frame);
            return true;
        }
        // The level-clear screen brings its advert a moment after it opens: wait for it.
        constexpr double kAdvertMargin = 1.0;
        if (won && engine_->time().timeExact() - endSeenTime_ < LevelCompleteAd::kDelay + kAdvertMargin) return true;
        if (buttons) press(s, kHomeButton, frame);
        return true;
    }
    if (!rideOn_) return true;
    // The last level has no next one: it is ridden again.
    const bool next = won && prefs(*engine_).GetInt("EnvNumber") < kLastLevel;
    if (next || buttons) press(s, next ? kNextLevelButton : kRestartButton, frame);
    return true;
}

void Autopilot::holdPush(eng::InputSnapshot& s) const {
    if (engine_->app().isDevelopmentRun()) {
        s.keysHeld.set(static_cast<size_t>(eng::KeyCode::UpArrow));
        return;
    }
    // The middle of the push area at its resting size (the rider lays it out from the top left).
    const auto w = static_cast<float>(engine_->app().screenWidth());
    const auto h = static_cast<float>(engine_->app().screenHeight());
    const float guiY = 0.64f * h + 0.06f * w * 217.0f / 143.0f;
    s.touches.push_back({0, {0.91f * w, h - guiY}, eng::RawTouch::State::Down});
}

void Autopilot::gather(const glm::vec3& rider) {
    near_.clear();
    nearPickups_.clear();
    const float riderSpeed = playerControl::speed;
    // Nothing further than this can be reached within the look-ahead, nor catch up from behind.
    const float ahead = kRiderHalfDepth + kLookAheadSeconds * (std::max(riderSpeed, 0.0f) + kFastest);
    for (const Obstacle& ob : obstacles_) {
        const eng::GameObject* o = ob.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::vec3 p = ob.fixed ? ob.at : o->transform().position();
        const float dz = p.z - rider.z;
        if (dz > ahead + ob.halfDepth || dz < -(kRiderHalfDepth + ob.halfDepth + kLookBehind)) continue;
        near_.push_back({p.x, dz, ob.halfWidth, ob.halfDepth, riderSpeed - ob.speed, ob.fixed, ob.relaunchAt});
    }
    if (riderSpeed <= 0.1f) return;
    for (const Pickup& pk : pickups_) {
        const eng::GameObject* o = pk.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::vec3 p = o->transform().position();
        const float soon = (p.z - rider.z) / riderSpeed;
        if (soon >= 0.0f && soon <= kLookAheadSeconds) nearPickups_.push_back({p.x, pk.worth});
    }
}

float Autopilot::laneCost(float lane, const glm::vec3& rider) const {
    const float riderSpeed = playerControl::speed;
    const double now = engine_->time().timeExact();
    float cost = 0.4f * std::abs(lane - rider.x);
    for (const Near& n : near_) {
        const float reach = kRiderHalfDepth + n.halfDepth;
        const float need = kRiderHalfWidth + n.halfWidth + kMargin;
        const bool inLane = std::abs(lane - n.x) < need;
        if (n.fixed) {
            // A start point matters only if the vehicle may be put back there while the rider is on it.
            if (!inLane || riderSpeed <= 0.1f || n.dz < -reach) continue;
            const double from = now + (n.dz - reach) / riderSpeed;
            const double to = now + (n.dz + reach) / riderSpeed;
            if (n.relaunchAt < from - kRelaunchWindow || n.relaunchAt > to) continue;
            const float soon = std::max(0.0f, (n.dz - reach) / riderSpeed);
            if (soon <= kLookAheadSeconds) cost += 100.0f + 150.0f * (1.0f - soon / kLookAheadSeconds);
            continue;
        }
        if (n.dz > reach) {
            // Ahead: it counts by how soon the rider would be on it.
            if (n.closing <= 0.1f) continue;
            const float soon = (n.dz - reach) / n.closing;
            if (soon > kLookAheadSeconds) continue;
            if (inLane) cost += 100.0f + 150.0f * (1.0f - soon / kLookAheadSeconds);
        } else if (n.dz >= -reach) {
            if (inLane) cost += 1000.0f;
            // Getting there must not cut through someone riding alongside.
            const bool between = n.x > std::min(rider.x, lane) - need && n.x < std::max(rider.x, lane) + need;
            if (between && std::abs(rider.x - n.x) >= need) cost += 500.0f;
        } else if (n.closing < -kCatchingUp && inLane) {
            // Behind and coming faster: out of its way.
            cost += 40.0f;
        }
    }
    for (const NearPickup& pk : nearPickups_)
        if (std::abs(lane - pk.x) < kPickupReach) cost -= pk.worth;
    return cost;
}

float Autopilot::chooseLane(const glm::vec3& rider) {
    const float here = std::clamp(rider.x, kLeftmost, kRightmost);
    float best = here;
    float bestCost = laneCost(here, rider);
    for (float lane = kLeftmost; lane <= kRightmost + 1e-3f; lane += kLaneStep) {
        const float c = laneCost(lane, rider);
        if (c < bestCost) {
            best = lane;
            bestCost = c;
        }
    }
    if (haveTarget_ && laneCost(target_, rider) <= bestCost + kStickiness) return target_;
    haveTarget_ = true;
    return best;
}

void Autopilot::steerKeys(eng::InputSnapshot& s, float x) {
    const float axis = eng::input(*engine_).GetAxis("Horizontal");
    const float rest = x + (axis >= 0.0f ? 1.0f : -1.0f) * kKeyDrift * axis * axis;
    const float err = target_ - x;
    const float restErr = target_ - rest;
    auto hold = [&](eng::KeyCode k) { s.keysHeld.set(static_cast<size_t>(k)); };
    if (restErr > 0.05f && err > 0.02f)
        hold(eng::KeyCode::RightArrow);
    else if (restErr < -0.05f && err < -0.02f)
        hold(eng::KeyCode::LeftArrow);
    else if (axis > 0.0f && restErr < -0.15f)
        hold(eng::KeyCode::LeftArrow);  // the drift would carry it past: the reverse key stops it at once
    else if (axis < 0.0f && restErr > 0.15f)
        hold(eng::KeyCode::RightArrow);
}

void Autopilot::steerTilt(eng::InputSnapshot& s, float x) {
    const float err = target_ - x;
    const float tilt = std::abs(err) < 0.02f ? 0.0f : std::clamp(err * kTiltGain, -1.0f, 1.0f);
    s.acceleration = {tilt, 0.0f, -1.0f};
}

}  // namespace game
