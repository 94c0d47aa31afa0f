// Traffic wheels, hurdles, signs, the world-space panel, props and the rider's shadow.
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "game/scenery/CanvasMove.h"
#include "game/scenery/bikeMovement.h"
#include "game/scenery/cycleMove.h"
#include "game/scenery/flipTexture.h"
#include "game/scenery/moveTires.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"

namespace worldtest {
namespace {

class SceneryTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Speed is a class-wide field, so every scenery test starts from a known value of 5. Tests
        // that need a standing or faster rider set their own.
        game::playerControl::speed = 5.0f;
    }
    // Angle of a wheel about its x axis in degrees, from the way its forward axis has turned.
    static float pitchOf(const eng::GameObject& wheel) {
        const glm::vec3 f = wheel.transform().forward();
        // A turn by an angle a about x takes forward from (0, 0, 1) to (0, -sin a, cos a), so this
        // gives back a with its sign. It wraps beyond 180 degrees, so the wheels may be run only
        // for a short time before they are measured.
        return glm::degrees(std::atan2(-f.y, f.z));
    }
};

TEST_F(SceneryTest, WheelsSpinByVehicleOrByThePush) {
    struct Row {
        const char* name;
        bool pushing;
        float degreesPerSecond;
    };
    // The sports car is listed with and without the push to show that its rate does not depend on
    // it. Only the bicycle wheels turn the positive way.
    const Row rows[] = {
        {"sportsCar", false, -400.0f}, {"sportsCar", true, -400.0f}, {"Van", false, -350.0f},
        {"Bus", true, -350.0f},        {"BicycleWheels", true, 100.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::GameObject* wheels[2] = {};
        content = [&](eng::Engine& en) {
            auto& set = en.CreateObject(r.name);
            wheels[0] = &en.CreateObject("Front", &set);
            wheels[1] = &en.CreateObject("Back", &set);
            auto& tires = set.AddComponent<game::moveTires>();
            tires.tire1 = wheels[0];
            tires.tire2 = wheels[1];
        };
        build();
        game::playerControl::isClicked = r.pushing;
        run(3);  // a tenth of a second
        // Three frames at -400 degrees a second give -40, and at 100 they give 10, both far from
        // the wrap at 180.
        for (auto* w : wheels) EXPECT_NEAR(pitchOf(*w), r.degreesPerSecond * 3.0f * kFrame, 0.05f);
    }
}

TEST_F(SceneryTest, BicycleWheelsRunDownByOnePerFrameForEachWheelSet) {
    content = [](eng::Engine& en) {
        for (const char* name : {"BicycleWheels", "PropWheels"}) en.CreateObject(name).AddComponent<game::moveTires>();
    };
    build();
    game::playerControl::isClicked = true;
    // One frame of pushing sets the shared rate to its full 100, from which the run down is
    // counted.
    run(1);
    EXPECT_FLOAT_EQ(game::moveTires::myspeed, 100.0f);
    game::playerControl::isClicked = false;
    run(10);
    // Two wheel sets take two off the shared rate in every frame.
    EXPECT_FLOAT_EQ(game::moveTires::myspeed, 80.0f);
    // Sixty more frames would take off 120 from the 80 left. The rate reaches zero after 40 of
    // them and has to stay there, not go negative.
    run(60);
    EXPECT_FLOAT_EQ(game::moveTires::myspeed, 0.0f);
}

class HurdleTest : public SceneryTest {
protected:
    std::vector<eng::GameObject*> movers;
    std::shared_ptr<eng::AudioClip> horn = eng::AudioClip::tone("horn", 300.0f, 0.3f);

    // Adds one moving object on the left lane with its own horn. Objects are numbered in the order
    // of these calls, and z() and hold() take that number, so a test that builds several scenes
    // has to clear the list before each one.
    eng::GameObject& mover(eng::Engine& en, const std::string& name, const std::string& tag, float z) {
        auto& o = en.CreateObject(name);
        o.setTag(tag);
        o.transform().setPosition({-13.0f, 0.0f, z});
        o.AddComponent<eng::AudioSource>().clip = horn;
        o.AddComponent<game::CanvasMove>().Player = rider;
        movers.push_back(&o);
        return o;
    }
    float z(int i) const { return movers[static_cast<size_t>(i)]->transform().position().z; }
    void hold(int i, float z) {
        auto& t = movers[static_cast<size_t>(i)]->transform();
        // Only z is changed, so the object stays on its lane and a later check of x still means
        // something.
        t.setPosition({t.position().x, t.position().y, z});
    }
    int horns() const { return heard->playCount("horn"); }
};

TEST_F(HurdleTest, HurdlePaceFollowsTheRidersSpeed) {
    struct Row {
        float riderSpeed;
        float pace;
    };
    // Below 5 the hurdle keeps its last pace: 6 until the first change.
    const Row rows[] = {{4.0f, 6.0f}, {5.0f, 7.5f}, {6.49f, 7.5f}, {6.5f, 9.5f}, {12.0f, 9.5f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.riderSpeed);
        // Without this, z(0) would still read the barrier of the first scene.
        movers.clear();
        content = [&](eng::Engine& en) { mover(en, "Barrier", "Hurdle", 10.0f); };
        build();
        game::playerControl::speed = r.riderSpeed;
        // Thirty frames are one second, so the distance run equals the pace: at a rider speed of 5
        // the barrier ends at 17.5.
        run(30);
        EXPECT_NEAR(z(0), 10.0f + r.pace, 0.01f);
    }
    // Slowing below 5 keeps the fast pace.
    game::playerControl::speed = 3.0f;
    // The same barrier is kept here instead of a new scene, since the point is that it remembers
    // the pace of the last row.
    const float before = z(0);
    run(30);
    EXPECT_NEAR(z(0) - before, 9.5f, 0.01f);
}

TEST_F(HurdleTest, HurdleFarAheadIsBroughtBackBehindTheRider) {
    content = [&](eng::Engine& en) {
        mover(en, "Barrier", "Hurdle", 0.0f);
        mover(en, "Barrier", "Hurdle", 0.0f);
    };
    build();
    putRider(100.0f);
    game::playerControl::speed = 0.0f;  // pace stays at 6: 0.2 a frame
    hold(0, 154.7f);  // reaches 54.9 ahead: keeps running
    hold(1, 154.85f); // reaches 55.05 ahead: brought back
    run(1);
    EXPECT_NEAR(z(0), 154.9f, 1e-3f);
    // The barrier is put 20 behind the rider, who stands at 100, and it keeps its lane.
    EXPECT_FLOAT_EQ(z(1), 80.0f);
    EXPECT_FLOAT_EQ(movers[1]->transform().position().x, -13.0f);
}

TEST_F(HurdleTest, WarningSoundsOncePerApproach) {
    content = [&](eng::Engine& en) { mover(en, "Barrier", "Hurdle", 30.0f); };
    build();
    game::playerControl::speed = 0.0f;
    // The rider closes in from behind, rides past and on, twice.
    auto ridePast = [&] {
        // The values are how far the rider is behind the barrier, negative once he is past. Each
        // is taken from the barrier's present place because it runs on 0.2 a frame. The steps from
        // 3 behind to 6 past leave the warning window, so the next ride warns again.
        for (float d : {3.0f, 1.5f, 0.9f, 0.0f, -2.0f, -4.9f, -6.0f}) {
            putRider(z(0) - d);
            run(1);
        }
    };
    run(1);
    ridePast();
    EXPECT_EQ(horns(), 1);
    ridePast();
    EXPECT_EQ(horns(), 2);
    // Riding along inside the window warns on entering and then not again.
    for (int i = 0; i < 20; ++i) {
        // Set anew in each frame, or the barrier would draw away by 0.2 a frame and end the
        // approach.
        putRider(z(0) - 0.3f);
        run(1);
    }
    EXPECT_EQ(horns(), 3);
}

// Two hurdles, one at the rider and one far ahead: the far one must not hand the near one its
// warning back, so the near one's horn starts once for the approach, not every frame.
TEST_F(HurdleTest, EachHurdleWarnsOncePerApproach) {
    content = [&](eng::Engine& en) {
        mover(en, "Barrier", "Hurdle", 30.0f);
        mover(en, "Barrier", "Hurdle", 200.0f);
    };
    build();
    game::playerControl::speed = 0.0f;
    putRider(z(0));
    run(1);
    EXPECT_EQ(horns(), 1);
    for (int i = 0; i < 20; ++i) {  // riding along with the near one
        // Follows the barrier frame by frame, so this stays one approach and a second horn could
        // only come from a warning wrongly given back.
        putRider(z(0));
        run(1);
    }
    EXPECT_EQ(horns(), 1);
    // Then the rider comes up to the far one: its own warning, once.
    putRider(z(1));
    // The rider now stands still while the hurdle draws away by 0.2 a frame, 4 in all, and its
    // horn still has to sound only once.
    run(20);
    EXPECT_EQ(horns(), 2);
}

TEST_F(HurdleTest, WarningKeepsQuietWithSoundOff) {
    content = [&](eng::Engine& en) { mover(en, "Barrier", "Hurdle", 30.0f); };
    build();
    setSound(false);
    game::playerControl::speed = 0.0f;
    // Placed as in the test before, where the horn does sound, so the silence here is due to the
    // switch and not to the distance.
    putRider(z(0));
    run(1);
    EXPECT_EQ(horns(), 0);
    EXPECT_FALSE(movers[0]->GetComponent<game::CanvasMove>()->playOnce);
}

TEST_F(HurdleTest, SignsCreepWhileTheRiderClosesIn) {
    struct Row {
        float ahead;
        bool creeps;
    };
    // The range is open at 0 and closed at 10: a sign exactly 10 ahead creeps, one level with the
    // rider does not.
    const Row rows[] = {{10.0f, true}, {5.0f, true}, {0.01f, true}, {10.1f, false}, {0.0f, false}, {-3.0f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ahead);
        movers.clear();
        content = [&](eng::Engine& en) { mover(en, "KmSign", "Untagged", 50.0f + r.ahead); };
        build();
        putRider(50.0f);
        game::playerControl::speed = 12.0f;
        const float before = z(0);
        run(1);
        // The creep is half a unit a second, about 0.0167 in the one frame run here, although the
        // rider does 12.
        EXPECT_NEAR(z(0) - before, r.creeps ? 0.5f * kFrame : 0.0f, 1e-5f);
    }
}

TEST_F(HurdleTest, PanelKeepsPaceAndEverythingStandsStillWhenTheRaceHalts) {
    content = [&](eng::Engine& en) {
        mover(en, "Barrier", "Hurdle", 20.0f);
        mover(en, "CanvasWorld", "Untagged", 30.0f);
        mover(en, "KmSign", "Untagged", 5.0f);
        mover(en, "Canvas", "Untagged", 40.0f);
    };
    build();
    game::playerControl::speed = 12.0f;
    run(30);
    // The panel moves at the rider's speed: 30 plus one second at 12 gives 42. The object named
    // Canvas has the same component but stays at 40.
    EXPECT_NEAR(z(1), 42.0f, 1e-3f);
    EXPECT_NEAR(z(3), 40.0f, 1e-5f);
    // Each flag is raised alone and lowered before the next, so each of the four has to stop the
    // movers by itself.
    bool* flags[] = {&game::SimpleGUI::isGameOver, &game::SimpleGUI::isLevelclear, &game::SimpleGUI::IsPause,
                     &game::SimpleGUI::isStop};
    for (bool* flag : flags) {
        *flag = true;
        // The fourth object is left out, as it stands still even while the race runs.
        const float at[3] = {z(0), z(1), z(2)};
        run(10);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(z(i), at[i]);
        *flag = false;
    }
}

TEST_F(SceneryTest, PropReturnsToItsStartAfterSevenSecondsThenEveryTen) {
    eng::GameObject* car = nullptr;
    content = [&](eng::Engine& en) {
        car = &en.CreateObject("Van");
        car->transform().setPosition({-11.0f, 0.0f, 40.0f});
        car->AddComponent<game::cycleMove>().speed = 3.0f;
    };
    build();
    std::vector<float> returns;
    float last = 40.0f;
    // Twenty-eight seconds take in the returns at 7, 17 and 27 but end before a fourth at 37.
    for (int i = 0; i < static_cast<int>(28.0f / kFrame); ++i) {
        run(1);
        const float z = car->transform().position().z;
        // The van only drives forward, so a z smaller than in the last frame marks a return to its
        // start.
        if (z < last) returns.push_back(e.time().time());
        last = z;
    }
    ASSERT_EQ(returns.size(), 3u);
    EXPECT_NEAR(returns[0], 7.0f, 2.0f * kFrame);
    EXPECT_NEAR(returns[1], 17.0f, 2.0f * kFrame);
    EXPECT_NEAR(returns[2], 27.0f, 2.0f * kFrame);
}

TEST_F(SceneryTest, PropBicyclesStartOverAtTheTrigger) {
    eng::GameObject* group = nullptr;
    content = [&](eng::Engine& en) {
        group = &en.CreateObject("PropBikes");
        group->transform().setPosition({-17.0f, 0.0f, 10.0f});
        group->AddComponent<eng::BoxCollider>().size = {1.0f, 2.0f, 2.0f};
        group->AddComponent<eng::Rigidbody>();
        auto& ride = group->AddComponent<game::bikeMovement>();
        ride.Bikes = {group};
        // Both stops are alike but for name and place. The group has to ride through the fence at
        // 20 and start over only at the one named Trigger.
        for (auto [name, z] : {std::pair{"Fence", 20.0f}, std::pair{"Trigger", 30.0f}}) {
            auto& stop = en.CreateObject(name);
            stop.transform().setPosition({-17.0f, 0.0f, z});
            stop.AddComponent<eng::BoxCollider>().size = {2.0f, 2.0f, 0.5f};
        }
    };
    build();
    // Twenty-four frames at 16 a second make 12.8, which puts the group at 22.8, beyond the fence.
    run(24);  // 16 a second, through the fence
    EXPECT_NEAR(group->transform().position().z, 10.0f + 16.0f * 24.0f * kFrame, 1e-3f);
    // Fifteen more frames would bring it to 30.8 if nothing happened. A value below 14 shows that
    // it went back to 10 and has ridden only a little since.
    run(15);  // reaches the trigger and starts over
    EXPECT_LT(group->transform().position().z, 14.0f);
}

TEST_F(SceneryTest, ShadowAlternatesEveryQuarterSecondWhileTheRiderMoves) {
    eng::MeshRenderer* shadow = nullptr;
    auto& res = eng::resources(e);
    // Plain textures under the two names the test looks for, registered before the scene is built
    // so that they can be found by name from the first frame.
    for (const char* name : {"bicycle_shadow4", "bicycle_shadow5"})
        res.addTexture(eng::Texture::solid(name, glm::vec4(0.0f)));
    content = [&](eng::Engine& en) {
        auto& o = en.CreateObject("Shadow", rider);
        shadow = &o.AddComponent<eng::MeshRenderer>(eng::Mesh::plane("Shadow"), std::make_shared<eng::Material>());
        o.AddComponent<game::flipTexture>();
    };
    game::playerControl::speed = 0.0f;
    build();
    // The name is looked up at each call, so it tells the texture on the shadow at that moment.
    auto shown = [&] { return shadow->material->mainTexture->name; };
    run(1);
    EXPECT_EQ(shown(), "bicycle_shadow4");
    runFor(1.0f);
    EXPECT_EQ(shown(), "bicycle_shadow4");  // standing still: no change

    game::playerControl::speed = 5.0f;
    std::vector<std::string> changes;
    std::vector<float> when;
    auto* flip = shadow->gameObject().GetComponent<game::flipTexture>();
    // The flag is watched, not the texture name: the first change shows bicycle_shadow4, which is
    // already on the shadow, so comparing names would miss it.
    bool last = flip->isFlip;
    // Sixty frames are two seconds. At about 0.283 seconds a change that gives around seven,
    // enough for the five that are compared.
    for (int i = 0; i < 60; ++i) {
        run(1);
        if (flip->isFlip != last) {
            changes.push_back(shown());
            when.push_back(e.time().time());
            last = flip->isFlip;
        }
    }
    ASSERT_GE(changes.size(), 5u);
    const std::vector<std::string> expected = {"bicycle_shadow4", "bicycle_shadow5", "bicycle_shadow4",
                                               "bicycle_shadow5", "bicycle_shadow4"};
    // Only the first five are compared, so a change more or less at the end of the run does not
    // matter.
    EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 5), expected);
    // A quarter second plus the wait for the next frame tick.
    for (size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 0.25f + kFrame, kFrame + 1e-3f);
}

}  // namespace
}  // namespace worldtest
