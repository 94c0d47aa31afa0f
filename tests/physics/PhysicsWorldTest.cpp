/*
 * Checks the physics world on small scenes built by hand: trigger entries and exits, contacts
 * between solid boxes, and raycasts. Scene owns the engine and gives each box a Recorder, so both
 * sides of a touch can be compared as lists of text. Objects are moved through their transforms,
 * by Rider in every physics tick or by the test itself, and a new position counts for touches and
 * rays only once run() has stepped the engine. Boxes are one unit wide unless a size is given, so
 * a face lies half a unit from the centre, which is where most expected distances come from.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace eng;

namespace {

// Writes every contact and trigger event it hears as "enter X", "exit X", "contact X".
struct Recorder : Component {
    // Kept in order of arrival and never cleared by the tests, so each comparison covers the whole
    // history of the scene, with repeats and order included.
    std::vector<std::string> events;
    void OnCollisionEnter(GameObject& other) override { events.push_back("contact " + other.name()); }
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

// Rides along +z at a fixed speed in every physics tick.
struct Rider : Component {
    float speed = 0.0f;
    // Scaled by the tick's time step, so the distance covered depends on speed and time and not on
    // the number of ticks. World space keeps the path on +z even if the object is turned.
    void FixedUpdate() override { transform().Translate({0.0f, 0.0f, speed * engine().time().deltaTime()}, Space::World); }
};

using Log = std::vector<std::string>;

struct Scene {
    Engine engine;
    // Has to stay below engine, since members are initialised in order of declaration and this one
    // is obtained from the engine.
    PhysicsWorld& world = physics(engine);

    // The position is given in world space while the box has no parent. Tests that attach it to a
    // parent later pass false to SetParent, so the same numbers are then read as local ones.
    GameObject& box(const std::string& name, glm::vec3 at, bool trigger, bool body, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& o = engine.CreateObject(name);
        o.transform().setPosition(at);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        if (body) o.AddComponent<Rigidbody>();
        o.AddComponent<Recorder>();
        return o;
    }
    static Log& log(GameObject& o) { return o.GetComponent<Recorder>()->events; }
    // Each frame is a thirtieth of a second, so 30 frames make one second of riding.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(1.0 / 30.0);
    }
};

TEST(PhysicsTriggers, EnterAndExitExactlyOnceEach) {
    struct Case {
        const char* label;
        float startZ;
        int holdFrames;  // frames spent standing before riding off
        float speed;
        bool riderIsTrigger;
    };
    // Two unit boxes overlap while their centres are less than 1 apart, a stretch of 2 units. At
    // speed 12 a frame covers 0.4 units, and at speed 40 it covers 1.33, which leaves the quick
    // pass very few ticks to be noticed in.
    const Case cases[] = {
        {"passes through a gate", -3.0f, 0, 12.0f, false},
        {"passes through as the trigger side", -3.0f, 0, 12.0f, true},
        {"quick pass", -2.0f, 0, 40.0f, false},
        {"parts after a long overlap", 0.0f, 150, 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene s;
        GameObject& rider = s.box("Rider", {0, 0, c.startZ}, c.riderIsTrigger, true);
        // Just one of the pair is a trigger, and only the rider has a body. Both must hear the
        // same events whichever side the trigger is on.
        GameObject& gate = s.box("Gate", {0, 0, 0}, !c.riderIsTrigger, false);
        auto& move = rider.AddComponent<Rider>();
        s.run(c.holdFrames);
        if (c.holdFrames > 0) {
            // After 150 frames, or five seconds, of standing in the gate there is still a single
            // entry and no early exit.
            EXPECT_EQ(Scene::log(rider), Log{"enter Gate"});
        }
        move.speed = c.speed;
        s.run(60);
        EXPECT_EQ(Scene::log(rider), (Log{"enter Gate", "exit Gate"}));
        EXPECT_EQ(Scene::log(gate), (Log{"enter Rider", "exit Rider"}));
    }
}

TEST(PhysicsContacts, OneContactPerTouchAndAgainAfterParting) {
    Scene s;
    GameObject& rider = s.box("Rider", {0, 0, -2}, false, true);
    GameObject& rival = s.box("Rival", {0, 0, 0}, false, true);
    auto& move = rider.AddComponent<Rider>();
    move.speed = 3.0f;
    // The centres start 2 apart and the faces meet at 1, so at speed 3 the touch comes after a
    // third of a second. The rest of the second is spent pressing, which must not add contacts.
    s.run(30);  // runs into the rival and keeps pressing
    move.speed = 0.0f;
    s.run(20);
    EXPECT_EQ(Scene::log(rider), Log{"contact Rival"});
    EXPECT_EQ(Scene::log(rival), Log{"contact Rider"});

    // The pair has to be seen apart for a few frames before the next touch can count as a new one.
    // The second position overlaps the rival's starting place by half a unit on x and z.
    rider.transform().setPosition({0, 0, -5});
    s.run(3);
    rider.transform().setPosition({0.5f, 0, -0.5f});
    s.run(3);
    EXPECT_EQ(Scene::log(rider), (Log{"contact Rival", "contact Rival"}));
    EXPECT_EQ(Scene::log(rival), (Log{"contact Rider", "contact Rider"}));
}

TEST(PhysicsContacts, NothingWithoutABodyUntilOneIsAdded) {
    struct Case {
        const char* label;
        bool aTrigger, bTrigger;
        const char* expected;
    };
    const Case cases[] = {
        {"solid and solid", false, false, "contact B"},
        {"trigger and solid", true, false, "enter B"},
        {"trigger and trigger", true, true, "enter B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene s;
        GameObject& a = s.box("A", {0, 0, 0}, c.aTrigger, false);
        GameObject& b = s.box("B", {0, 0, 0.5f}, c.bTrigger, false);
        s.run(10);
        // Parting and meeting again is tried as well, so a pair without a body stays silent on a
        // fresh overlap and not only on the first.
        b.transform().setPosition({0, 0, 5});
        s.run(5);
        b.transform().setPosition({0, 0, 0.5f});
        s.run(5);
        EXPECT_TRUE(Scene::log(a).empty());
        EXPECT_TRUE(Scene::log(b).empty());

        // The boxes already overlap when the body arrives. That alone must start the reporting,
        // without either of them moving.
        a.AddComponent<Rigidbody>();
        s.run(5);
        EXPECT_EQ(Scene::log(a), Log{c.expected});
    }
}

TEST(PhysicsTriggers, DeactivationWhileOverlappingGivesNoExitAndAFreshEntryOnReturn) {
    Scene s;
    GameObject& rider = s.box("Rider", {0, 0, 0}, false, true);
    GameObject& pickup = s.box("Pickup", {0, 0, 0}, true, false);
    s.run(3);

    pickup.SetActive(false);
    s.run(3);
    EXPECT_EQ(Scene::log(rider), Log{"enter Pickup"});
    // Only the rider is counted, as a switched-off collider leaves the world.
    EXPECT_EQ(s.world.colliderCount(), 1);

    pickup.SetActive(true);
    s.run(3);
    // The second entry follows the first with no exit between them, because switching off dropped
    // the pair silently.
    EXPECT_EQ(Scene::log(rider), (Log{"enter Pickup", "enter Pickup"}));

    // Switched off, carried away and back on: the old touch is forgotten, nothing is reported.
    rider.SetActive(false);
    rider.transform().setPosition({0, 0, 10});
    s.run(2);
    rider.SetActive(true);
    s.run(3);
    EXPECT_EQ(Scene::log(rider), (Log{"enter Pickup", "enter Pickup"}));
    EXPECT_EQ(Scene::log(pickup), (Log{"enter Rider", "enter Rider"}));

    // A collider that appears mid-race takes part from the next tick.
    GameObject& late = s.engine.CreateObject("Late");
    // Half a unit from the rider, which now stands at z 10, so the two overlap as soon as the new
    // collider is known to the world.
    late.transform().setPosition({0, 0, 10.5f});
    late.AddComponent<BoxCollider>().isTrigger = true;
    s.run(1);
    EXPECT_EQ(Scene::log(rider).back(), "enter Late");
}

// Reacts to the rider the way pickups do: switch off, get destroyed, or jump ahead.
struct Pickup : Component {
    enum class Kind { Deactivate, Destroy, Carry } kind = Kind::Deactivate;
    // Runs while the world is reporting touches, so the set of colliders and their places can
    // change in the middle of that work.
    void OnTriggerEnter(Collider&) override {
        if (kind == Kind::Deactivate) gameObject().SetActive(false);
        if (kind == Kind::Destroy) engine().Destroy(gameObject());
        if (kind == Kind::Carry) transform().Translate({0, 0, 80}, Space::World);
    }
};

TEST(PhysicsTriggers, HandlersMaySwitchOffDestroyOrMoveObjects) {
    Scene s;
    GameObject& rider = s.box("Rider", {0, 0, 0}, false, true);
    const Pickup::Kind kinds[] = {Pickup::Kind::Deactivate, Pickup::Kind::Destroy, Pickup::Kind::Carry};
    const char* names[] = {"Off", "Gone", "Carried"};
    // At z 0, 0.2 and 0.4 all three boxes overlap the rider from the start, so each handler acts
    // while the other pairs are still in play.
    for (int i = 0; i < 3; ++i) s.box(names[i], {0, 0, 0.2f * i}, true, false).AddComponent<Pickup>().kind = kinds[i];
    s.run(5);
    // The box switched off and the one destroyed give no exit. The one carried 80 units away is
    // still active and has really parted from the rider, so it does.
    EXPECT_EQ(Scene::log(rider), (Log{"enter Off", "enter Gone", "enter Carried", "exit Carried"}));
    EXPECT_EQ(s.engine.Find("Gone"), nullptr);
    // The rider and the carried box are left.
    EXPECT_EQ(s.world.colliderCount(), 2);
}

TEST(PhysicsRaycast, NearestHitOnTheMaskedLayers) {
    Scene s;
    GameObject& gate = s.box("Gate", {0, 0, 5}, true, false);
    gate.setLayer(8);
    s.box("Wall", {0, 0, 10}, false, false);
    // Lies nearer to the origin than the gate, so it would be the first hit if inactive colliders
    // were not skipped.
    s.box("Hidden", {0, 0, 2}, false, false).SetActive(false);
    // A long box turned across the road under a parent that doubles its size.
    GameObject& parent = s.engine.CreateObject("Parent");
    parent.transform().setLocalScale(glm::vec3(2.0f));
    parent.transform().setPosition({3, 0, 20});
    GameObject& beam = s.box("Beam", {0, 0, 0}, false, false, {1, 1, 4});
    // Keeping the local values puts the beam's centre at the parent's place, (3, 0, 20). The
    // quarter turn lays its length of 4 along x and the doubled scale makes that 8, so it reaches
    // from x -1 to 7. A ray from x -10 therefore meets it after 9 units.
    beam.transform().SetParent(&parent.transform(), false);
    beam.transform().setLocalEulerAngles({0, 90, 0});
    s.run(1);

    struct Case {
        const char* label;
        glm::vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The gate's near face is at 5 - 0.5 = 4.5: a limit of exactly 4.5 still hits and 4.0 does
    // not. One direction has length 2, yet its distance of 9.5 is in world units, so the length of
    // the direction must not matter.
    const Case cases[] = {
        {"nearest, a trigger", {0, 0, 0}, {0, 0, 1}, INFINITY, PhysicsWorld::kAllLayers, "Gate", 4.5f},
        {"its layer masked out", {0, 0, 0}, {0, 0, 2}, INFINITY, ~(1u << 8), "Wall", 9.5f},
        {"only other layers", {0, 0, 0}, {0, 0, 1}, INFINITY, 1u << 3, nullptr, 0},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.0f, PhysicsWorld::kAllLayers, nullptr, 0},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.5f, PhysicsWorld::kAllLayers, "Gate", 4.5f},
        {"backwards", {0, 0, 0}, {0, 0, -1}, INFINITY, PhysicsWorld::kAllLayers, nullptr, 0},
        {"turned and scaled", {-10, 0, 20}, {1, 0, 0}, INFINITY, PhysicsWorld::kAllLayers, "Beam", 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool got = s.world.Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        const glm::vec3 point = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit.point, point), 0.0f, 1e-4f);
    }

    // Poses follow the transforms at the next tick.
    gate.transform().setPosition({0, 0, 3});
    s.run(1);
    RaycastHit hit;
    ASSERT_TRUE(s.world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

// The world skips colliders whose transforms did not change: a change anywhere above one must
// still move it, however deep it sits.
TEST(PhysicsRaycast, ACollidersPoseFollowsEveryChangeAboveIt) {
    Scene s;
    auto empty = [&](const char* name, Transform* parent) -> Transform& {
        return s.engine.CreateObject(name, parent ? &parent->gameObject() : nullptr).transform();
    };
    Transform& top = empty("Top", nullptr);
    Transform& mid = empty("Mid", &top);
    Transform& other = empty("Other", nullptr);
    Transform* deep = &other;
    // Each new object becomes the child of the one before, so deep ends up at D5, five levels
    // below Other.
    for (const char* name : {"D1", "D2", "D3", "D4", "D5"}) deep = &empty(name, deep);
    GameObject& box = s.box("Box", {0, 0, 0}, false, false);
    box.transform().SetParent(&mid, false);
    top.setPosition({0, 0, 10});
    other.setPosition({0, 0, 60});

    struct Step {
        const char* label;
        std::function<void()> change;
        float distance;  // of the box along the ray from the origin
    };
    // The steps build on each other and their order matters. With Top at 20, tripling Mid's scale
    // moves the near face from 19.5 to 20 - 1.5 = 18.5, and Mid's local -5 then brings it to 13.5.
    // Under the deep chain the scale is 1 again. The half turn leaves the distance unchanged,
    // because the box sits on the pivot, but it flips the last step: local -4 becomes +4 in the
    // world, giving 34 - 0.5 = 33.5.
    const Step steps[] = {
        {"placed", [] {}, 9.5f},
        {"its grandparent moves", [&] { top.setPosition({0, 0, 20}); }, 19.5f},
        {"its parent grows", [&] { mid.setLocalScale(glm::vec3(3.0f)); }, 18.5f},
        {"its parent moves", [&] { mid.setLocalPosition({0, 0, -5}); }, 13.5f},
        {"it changes parent", [&] { box.transform().SetParent(deep, false); }, 59.5f},
        {"the top of a deep chain moves", [&] { other.setPosition({0, 0, 30}); }, 29.5f},
        {"the top turns", [&] { other.Rotate({0, 180, 0}); }, 29.5f},
        {"it moves itself", [&] { box.transform().setLocalPosition({0, 0, -4}); }, 33.5f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change();
        s.run(1);
        RaycastHit hit;
        ASSERT_TRUE(s.world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject, &box);
        EXPECT_NEAR(hit.distance, step.distance, 1e-4f);
    }
}

// Short rays cast one after another share what the world found near the first: each must still
// see what a lone ray would, as colliders come, go and move between them.
TEST(PhysicsRaycast, ShortRaysInARowSeeTheWorldAsItIsNow) {
    Scene s;
    GameObject& ahead = s.box("Ahead", {0, 0, 1.0f}, false, true);
    GameObject& side = s.box("Side", {0.8f, 0, 0}, false, true);
    s.run(1);
    // A miss comes back as an empty name, so hits and misses can be compared in the same way.
    auto nearest = [&](glm::vec3 dir, float length) -> std::string {
        RaycastHit hit;
        return s.world.Raycast({0, 0, 0}, dir, hit, length) ? hit.gameObject->name() : "";
    };
    const glm::vec3 front(0, 0, 1), right(1, 0, 0);
    // The near faces are at 0.5 ahead and 0.3 to the side, within the lengths of 0.8 and 0.5. Both
    // rays leave from one point, so the second can reuse what was found for the first.
    EXPECT_EQ(nearest(front, 0.8f), "Ahead");
    EXPECT_EQ(nearest(right, 0.5f), "Side");
    // A far ray through the same region agrees with the near ones.
    EXPECT_EQ(nearest(front, INFINITY), "Ahead");

    // No frame is run around these switches: turning a collider off or on has to show in the very
    // next ray, unlike a move, which waits for the tick.
    ahead.SetActive(false);
    EXPECT_EQ(nearest(front, 0.8f), "");
    ahead.SetActive(true);
    EXPECT_EQ(nearest(front, 0.8f), "Ahead");

    s.engine.Destroy(side);
    s.run(1);
    EXPECT_EQ(nearest(right, 0.5f), "");

    // One from far away rides into the way.
    GameObject& late = s.box("Late", {0, 0, 20.0f}, false, true, glm::vec3(0.2f));
    s.run(1);
    EXPECT_EQ(nearest(front, 0.8f), "Ahead");
    // The small box now has its near face at 0.2, in front of the 0.5 of Ahead, but the world
    // still has it at z 20 until the next tick.
    late.transform().setPosition({0, 0, 0.3f});
    EXPECT_EQ(nearest(front, 0.8f), "Ahead") << "poses are those of the last tick";
    s.run(1);
    EXPECT_EQ(nearest(front, 0.8f), "Late");
}

TEST(PhysicsRaycast, ARayStartingInsideABoxDoesNotReportIt) {
    Scene s;
    s.box("Rival", {0, 0, 0}, false, true, {1, 1, 2});
    s.box("Ahead", {0, 0, 5}, false, true);
    s.run(1);
    RaycastHit hit;
    // Rival reaches from z -1 to 1, so the ray starts inside it. The near face of Ahead is at 4.5,
    // which is 4 units from the start at 0.5.
    ASSERT_TRUE(s.world.Raycast({0, 0, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ahead");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    // This ray also ends inside Rival, whose side is 0.5 away, so neither end meets a face from
    // outside. The hit still holds the result of the cast above, and a miss must clear it.
    EXPECT_FALSE(s.world.Raycast({0, 0, 0.5f}, {1, 0, 0}, hit, 0.25f));
    EXPECT_EQ(hit.gameObject, nullptr);
}

}  // namespace
