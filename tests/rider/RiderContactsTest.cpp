// Bumps with rivals, hurdles and the finish line.
#include "RiderFixture.h"

using namespace ridertest;
using game::playerControl;
using game::SimpleGUI;

namespace {
// The renderer pointer is used unchecked, so the rider's trail2 must already have its
// TrailRenderer when this is called.
bool trailOn(game::playerControl& pc) { return pc.trail2->GetComponent<eng::TrailRenderer>()->emitting; }
}  // namespace

TEST_F(RiderTest, FourBumpsWithRivalsWearTheHealthDownToTheDeathBlow) {
    // The bumps below only move a rival and run frames, so contact has to come from the engine,
    // and for that the rivals need colliders.
    for (auto* r : rivals) r->AddComponent<eng::BoxCollider>();
    release();
    run(1);
    EXPECT_EQ(healthShown(), tex[3]);

    // A rival rides into the rider, then drops back: one contact each time.
    auto bump = [&](eng::GameObject& rival) {
        // One frame on the rider's spot makes the contact. Moving away for another frame ends it,
        // so the next call counts as a new hit and not as one long touch.
        rival.transform().setPosition(body().position());
        run(1);
        rival.transform().setPosition({-40.0f, 0.0f, 0.0f});
        run(1);
    };
    // The counter also picks the health picture: three bumps give 2, 1, 0 with tex[2], tex[1],
    // tex[0]. Zero is still alive, as isStop stays false.
    for (int left = 2; left >= 0; --left) {
        bump(*rivals[0]);
        EXPECT_EQ(playerControl::counter, left);
        EXPECT_EQ(healthShown(), tex[left]);
    }
    EXPECT_EQ(heard->oneShotCount("hit"), 3);
    EXPECT_FALSE(SimpleGUI::isStop);

    rider->OnCollisionEnter(*finish);  // not a rival: ignored
    EXPECT_EQ(playerControl::counter, 0);

    // The blow that lands with the counter already at 0 kills: the counter does not go below 0,
    // and the death sound plays in place of a fourth hit.
    bump(*rivals[1]);
    EXPECT_TRUE(SimpleGUI::isStop);
    EXPECT_TRUE(SimpleGUI::isRevive);
    EXPECT_EQ(playerControl::counter, 0);
    EXPECT_TRUE(anim().IsPlaying("death"));
    EXPECT_EQ(anim().wrapMode, eng::WrapMode::Once);
    EXPECT_EQ(heard->oneShotCount("death"), 1);
    EXPECT_EQ(heard->oneShotCount("hit"), 3);

    const float z = body().position().z;
    // At 30 frames a second, bump's last frame and these 40 make about 1.37 s, just short of the
    // change; five more make 1.53 s, just past it.
    run(40);  // 1.458 s after the blow the rider takes the revive pose
    EXPECT_TRUE(anim().IsPlaying("death"));
    run(5);
    EXPECT_TRUE(anim().IsPlaying("reviveAnim"));
    EXPECT_FLOAT_EQ(body().position().z, z);
}

TEST_F(RiderTest, EveryHitFlashesTheTrailForAFifthOfASecond) {
    release();
    run(1);
    rider->OnCollisionEnter(*rivals[0]);
    EXPECT_TRUE(trailOn(*rider));
    // Five frames are 0.17 s, inside the fifth of a second; two more make 0.23 s, past it.
    run(5);
    EXPECT_TRUE(trailOn(*rider));
    run(2);
    EXPECT_FALSE(trailOn(*rider));
}

TEST_F(RiderTest, HitSoundsFollowTheSoundSwitch) {
    struct Case {
        bool soundOn;
        int hits;
    } cases[] = {{true, 2}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundOn ? "sound on" : "sound off");
        // The second case expects no hits after the first heard two, so the count has to start
        // anew.
        restart();
        auto& truck = e.CreateObject("Truck");
        truck.setTag("Hurdle");
        auto& volume = truck.AddComponent<eng::BoxCollider>();
        volume.isTrigger = true;
        setSound(c.soundOn);
        release();
        run(1);
        rider->OnCollisionEnter(*rivals[0]);
        rider->OnTriggerEnter(volume);
        // The bump and the hurdle play the same sound; a hurdle is no exception to the switch.
        EXPECT_EQ(heard->oneShotCount("hit"), c.hits);
    }
}

TEST_F(RiderTest, AHurdleKnocksTheSpeedToFourWithoutTouchingHealth) {
    auto& truck = e.CreateObject("Truck");
    truck.setTag("Hurdle");
    auto& volume = truck.AddComponent<eng::BoxCollider>();
    volume.isTrigger = true;
    playerControl::boost_speed = 1.0f;
    game::boostercollision::boostCount = 1;
    release();
    run(1);
    playerControl::speed = 12.0f;
    rider->OnTriggerEnter(volume);
    EXPECT_FLOAT_EQ(playerControl::speed, 4.0f);
    EXPECT_EQ(playerControl::counter, 3);
    EXPECT_TRUE(trailOn(*rider));

    rider->boost_Func();
    rider->OnTriggerEnter(volume);  // during a boost as well; the boost climbs back
    EXPECT_FLOAT_EQ(playerControl::speed, 4.0f);
    // The speed climbs by 1 a frame, in step with the boost_speed set above: 4 + 3 x 1 = 7.
    run(3);
    EXPECT_FLOAT_EQ(playerControl::speed, 7.0f);
}

TEST_F(RiderTest, TheFinishChoosesLevelClearOrGameOverTwoSecondsLater) {
    struct Case {
        int pos, last;
        bool atLast;
    } cases[] = {{2, 5, false}, {5, 5, true}, {1, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.pos) + " of " + std::to_string(c.last));
        restart();
        // The finish message is the same in every case, so a line left from the case before would
        // satisfy the checks below.
        e.log().clear();
        playerControl::boost_speed = 1.0f;
        game::boostercollision::boostCount = 1;
        release();
        run(1);
        game::playerPos::player_Pos = c.pos;
        game::playerPos::lastPos = c.last;
        game::playerPos::playerAtLast = c.atLast;
        rider->boost_Func();
        body().setPosition({-12.0f, 0.0f, 497.0f});
        // Stops on the frame the line is noticed, which the timing below counts from; the guard
        // ends the wait after 100 frames if it never is.
        int guard = 100;
        while (!playerControl::isClear && guard-- > 0) run(1);
        ASSERT_TRUE(playerControl::isClear);

        EXPECT_FALSE(playerControl::isBoost);  // the line ends the boost
        EXPECT_EQ(game::MotorCamera::camCounter, 4);
        // Only a rider in last place keeps riding after the line; the others stop there and play
        // the win animation.
        EXPECT_EQ(game::MotorCamera::isGameStart, c.atLast);
        EXPECT_TRUE(e.log().contains("player position is " + std::to_string(c.pos)));
        EXPECT_TRUE(e.log().contains("last position is " + std::to_string(c.last)));
        EXPECT_TRUE(e.log().contains("FinishLinedetecting trigger"));
        EXPECT_EQ(anim().IsPlaying("win_anim"), !c.atLast);

        const float z = body().position().z;
        // 58 frames are 1.93 s, so neither screen may show yet; the two frames run later complete
        // the 2 s.
        run(58);
        EXPECT_FALSE(SimpleGUI::isGameOver);
        EXPECT_FALSE(SimpleGUI::isLevelclear);
        // At 12 a second, 58 frames cover about 23.2, which clears the 20 asked for.
        if (c.atLast)
            EXPECT_GT(body().position().z, z + 20.0f);  // rides on from 12 under the usual rules
        else
            EXPECT_FLOAT_EQ(body().position().z, z);
        run(2);
        EXPECT_EQ(SimpleGUI::isGameOver, c.atLast);
        EXPECT_EQ(SimpleGUI::isLevelclear, !c.atLast);
    }
}
