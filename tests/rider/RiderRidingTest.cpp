// Speed, input, steering, boost and the riding sound of the player's rider.
#include "RiderFixture.h"

using namespace ridertest;
using game::playerControl;

// A push held before the start must change neither position nor speed, and the idle clip plays
// without the riding sound. After release the rider moves by itself at the launch speed of 5.
TEST_F(RiderTest, WaitsForTheStartThenRidesOffAtFiveWithoutAPush) {
    touch(0, pushPoint());
    run(10);
    EXPECT_FLOAT_EQ(body().position().z, 0.0f);
    EXPECT_FLOAT_EQ(playerControl::speed, 5.0f);
    EXPECT_TRUE(anim().IsPlaying("idle"));
    EXPECT_EQ(playerControl::counter, 3);
    EXPECT_EQ(ridingStarts(), 0);

    lift(0);
    // Lets the end of the touch be polled before the race starts. If it ended during the race,
    // coasting would begin and the speed would not stay at 5.
    run(1);
    release();
    run(60);
    // 60 frames of 1/30 s at speed 5 are 2 s, so 10 units.
    EXPECT_NEAR(body().position().z, 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(playerControl::speed, 5.0f);  // no touch ended during the race: no coasting
    EXPECT_TRUE(anim().IsPlaying("ride"));
    EXPECT_TRUE(ridingSound().isPlaying());
    // The first racing frame asks for the sound twice; it starts once.
    EXPECT_EQ(ridingStarts(), 1);
}

// Shows two separate losses: 0.06 per tick while a touch is held off both areas, and 0.01 per
// frame of coasting once a touch has ended.
TEST_F(RiderTest, CoastingStartsWithTheFirstTouchThatEndsAndStopsAtTwo) {
    release();
    run(1);
    touch(0, offPoint());
    run(1);
    EXPECT_NEAR(playerControl::speed, 4.94f, 1e-4);  // an off-area touch takes 0.06 per physics tick
    run(5);
    // Five more ticks of 0.06: 4.94 - 0.30.
    EXPECT_NEAR(playerControl::speed, 4.64f, 1e-4);  // still no coasting while it is held
    lift(0);
    run(1);
    EXPECT_NEAR(playerControl::speed, 4.63f, 1e-4);
    // Far more than needed: from 4.63 down to 2 at 0.01 a frame takes about 263 frames, so the
    // speed must have stopped falling by itself. The last step may land just below 2, hence the
    // range down to 1.99.
    run(400);
    EXPECT_LE(playerControl::speed, 2.0f);
    EXPECT_GT(playerControl::speed, 1.99f);
    EXPECT_FALSE(playerControl::isClicked);
}

TEST_F(RiderTest, PushingAddsAStepPerFrameAndPassesTheCapByLessThanOne) {
    release();
    run(1);
    // Just below the cap of 12, so one more step of 0.05 is still allowed and ends at 12.04. The
    // cap is tested before the step is added, so further pushes add nothing.
    playerControl::speed = 11.99f;
    touch(0, pushPoint());
    run(1);
    EXPECT_NEAR(playerControl::speed, 12.04f, 1e-4);
    EXPECT_TRUE(playerControl::isClicked);
    run(10);
    EXPECT_NEAR(playerControl::speed, 12.04f, 1e-4);
    EXPECT_EQ(anim().wrapMode, eng::WrapMode::Loop);
}

// Calls Manage_Speed directly, without releasing the race, so the cadence is the result of that
// single call. The steps do not simply rise with speed: 1 gives 1.5, 2 gives 1.0 and 4 gives 2.0.
TEST_F(RiderTest, PushCadenceFollowsTheSpeed) {
    struct Case {
        float before, cadence;
    } cases[] = {{1.0f, 1.5f}, {2.0f, 1.0f}, {2.46f, 1.5f}, {3.0f, 1.5f}, {4.0f, 2.0f}, {4.95f, 2.0f}, {6.0f, 0.7f}};
    run(1);
    for (const Case& c : cases) {
        // A value that no step sets: finding 0.7 again after the call from speed 6 means the
        // cadence was left alone.
        anim().state("ride")->speed = 0.7f;
        playerControl::speed = c.before;
        rider->Manage_Speed();
        EXPECT_FLOAT_EQ(rideSpeed(), c.cadence) << "from " << c.before;
    }
}

TEST_F(RiderTest, HeldTouchesChangeTheSpeedPerFrame) {
    struct Case {
        const char* what;
        // Where the fingers land, and where the same fingers are one frame later; the index in the
        // list is the finger id.
        std::vector<glm::vec2> first, then;
        float perFrame;
        bool braking;
    } cases[] = {
        {"push slid off the area", {pushPoint()}, {offPoint()}, 0.05f - 0.06f, false},
        {"push and brake together", {pushPoint(), brakePoint()}, {pushPoint(), brakePoint()}, 0.05f - 0.06f, true},
        {"brake", {brakePoint()}, {brakePoint()}, -0.06f - 0.01f, true},
        {"off both areas", {offPoint()}, {offPoint()}, -0.06f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        release();
        run(1);
        // Far enough from 0 and from the cap of 12 that neither limit is met: the strongest case,
        // braking, loses about 0.07 a frame.
        playerControl::speed = 8.0f;
        for (size_t i = 0; i < c.first.size(); ++i) touch(static_cast<int>(i), c.first[i]);
        run(1);
        for (size_t i = 0; i < c.then.size(); ++i) touch(static_cast<int>(i), c.then[i]);
        run(1);
        // Read after one frame with the final positions, so the average covers steady frames. A
        // push that slid off still adds its 0.05 while the off-area loss takes 0.06, a net of
        // -0.01; the brake alone takes 0.06 + 0.01.
        const float from = playerControl::speed;
        run(10);
        EXPECT_NEAR((playerControl::speed - from) / 10.0f, c.perFrame, 1e-4);
        EXPECT_EQ(playerControl::isBreak, c.braking);
    }
}

TEST_F(RiderTest, BrakingStopsTheRiderAndTheNextPushRestartsTheSound) {
    release();
    run(1);
    // Braking takes about 0.07 a frame, so the rider stands after some 15 of the 30 frames, and
    // the rest check that the speed stays at exactly 0.
    playerControl::speed = 1.0f;
    touch(0, brakePoint());
    run(30);
    EXPECT_FLOAT_EQ(playerControl::speed, 0.0f);
    EXPECT_TRUE(playerControl::hitOnce);
    EXPECT_FALSE(ridingSound().isPlaying());
    EXPECT_FLOAT_EQ(rideSpeed(), 0.0f);

    const int starts = ridingStarts();
    lift(0);
    // Finger 0 must be seen as lifted before it lands on the push area, otherwise the change looks
    // like a slide from the brake.
    run(1);
    touch(0, pushPoint());
    run(1);
    EXPECT_GT(playerControl::speed, 0.0f);
    EXPECT_FALSE(playerControl::hitOnce);
    EXPECT_TRUE(ridingSound().isPlaying());
    run(30);
    // A held push asks for the sound in every physics tick; it is not restarted.
    EXPECT_EQ(ridingStarts(), starts + 1);
}

TEST_F(RiderTest, RidingSoundRespectsTheSoundSwitchOnEveryPath) {
    struct Case {
        bool developmentRun, soundOn;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.developmentRun ? "keyboard" : "touch") + (c.soundOn ? ", sound on" : ", sound off"));
        restart();
        e.app().setDevelopmentRun(c.developmentRun);
        // Must follow restart, which turns the sound back on.
        setSound(c.soundOn);
        release();
        if (c.developmentRun)
            key(eng::KeyCode::UpArrow, true);
        else
            touch(0, pushPoint());
        run(30);
        EXPECT_EQ(ridingStarts(), c.soundOn ? 1 : 0);
        EXPECT_EQ(ridingSound().isPlaying(), c.soundOn);
        // Holds with the sound off too: the switch silences the rider but must not keep it from
        // gaining speed.
        EXPECT_GT(playerControl::speed, 5.0f);
    }
}

// In a development run the up arrow replaces the push area and B the brake, with the same step
// sizes as touch.
TEST_F(RiderTest, DevelopmentRunRidesOnTheKeyboard) {
    e.app().setDevelopmentRun(true);
    release();
    run(1);
    EXPECT_NEAR(playerControl::speed, 4.94f, 1e-4);  // no up arrow: 0.06 off in every frame
    key(eng::KeyCode::UpArrow, true);
    run(10);
    // Ten frames with the key held count as nine steps: 4.94 + 0.45 = 5.39.
    EXPECT_NEAR(playerControl::speed, 4.94f + 9 * 0.05f, 1e-4);
    key(eng::KeyCode::UpArrow, false);
    key(eng::KeyCode::B, true);
    run(1);
    EXPECT_TRUE(playerControl::isBreak);
    const float from = playerControl::speed;
    run(5);
    EXPECT_NEAR(playerControl::speed, from - 5 * (0.06f + 0.01f), 1e-4);

    // Tilt comes from the "Horizontal" axis, not the accelerometer.
    hand->now.acceleration = {-1.0f, 0.0f, 0.0f};
    // The device is tilted to the left at the same time, so x can grow only if the axis is read
    // instead.
    key(eng::KeyCode::RightArrow, true);
    const float x = body().position().x;
    run(10);
    EXPECT_GT(body().position().x, x);
}

// Inside the band the sideways speed is 4 times the tilt. Outside it, a tilt further out does
// nothing and a tilt back towards the band moves at the tilt alone.
TEST_F(RiderTest, TiltSteersFreelyInsideTheBandAndOnlyBackFromOutside) {
    struct Case {
        // Despite its name a speed per second: the check multiplies it by kFrame, so 4 * 0.5 moves
        // the rider 2 / 30, about 0.067, in the one frame.
        float x, tilt, perTick;
    } cases[] = {
        {-12.0f, 0.5f, 4 * 0.5f},    {-12.0f, -2.0f, -4.0f},  // a tilt past 1 counts as 1
        {-10.578f, 0.25f, 4 * 0.25f}, {-14.2f, -0.5f, 0.0f}, {-14.2f, 0.5f, 0.5f},
        {-10.0f, 0.5f, 0.0f},        {-10.0f, -0.5f, -0.5f},
    };
    release();
    run(1);
    for (const Case& c : cases) {
        // Only x is replaced; the rider keeps riding, so y and z are carried over.
        glm::vec3 p = body().position();
        body().setPosition({c.x, p.y, p.z});
        hand->now.acceleration = {c.tilt, 0.0f, 0.0f};
        run(1);
        EXPECT_NEAR(body().position().x - c.x, c.perTick * kFrame, 1e-5) << "at " << c.x << " tilt " << c.tilt;
    }
}

TEST_F(RiderTest, AStoppedRaceFreezesTheRider) {
    // Four flags stop the race when true, while isGameStart stops it when false. The loop
    // therefore flips each flag from its racing value instead of setting it.
    bool* flags[] = {&game::SimpleGUI::IsPause, &game::SimpleGUI::isGameOver, &game::SimpleGUI::isLevelclear,
                     &game::SimpleGUI::isStop, &game::MotorCamera::isGameStart};
    release();
    touch(0, pushPoint());
    run(3);
    for (bool* flag : flags) {
        release();
        *flag = !*flag;
        const float z = body().position().z;
        // A whole number on purpose: a pause rounds the speed, and 7 survives that unchanged.
        playerControl::speed = 7.0f;
        run(5);
        EXPECT_FLOAT_EQ(body().position().z, z);
        EXPECT_FLOAT_EQ(playerControl::speed, 7.0f);
        EXPECT_FALSE(anim().IsPlaying("ride"));
        EXPECT_FALSE(ridingSound().isPlaying());
        *flag = !*flag;
        game::SimpleGUI::isStop = false;
        // One racing frame between the flags, so that the next stop again interrupts a rider that
        // is under way.
        run(1);
    }
}

TEST_F(RiderTest, BoostClimbsPastSixteenThenEndsOnePointFiveSecondsLater) {
    // With a step of 1 the climb from 12 is easy to follow: 13, 14, 15, 16, 17 in five frames, the
    // last one because exactly 16 still climbs.
    playerControl::boost_speed = 1.0f;
    game::boostercollision::boostCount = 0;
    release();
    run(1);
    rider->boost_Func();  // nothing stored: nothing happens
    EXPECT_FALSE(playerControl::isBoost);

    game::boostercollision::boostCount = 3;
    playerControl::speed = 12.0f;
    rider->boost_Func();
    rider->boost_Func();  // a second press during the boost spends another boost for nothing
    EXPECT_EQ(game::boostercollision::boostCount, 1);
    EXPECT_TRUE(playerControl::isBoost);
    EXPECT_TRUE(rider->isPicked);

    touch(0, pushPoint());  // pushing is ignored during a boost
    run(5);
    EXPECT_FLOAT_EQ(playerControl::speed, 17.0f);  // 13, 14, 15, 16, then 16 <= 16 gives 17
    EXPECT_TRUE(blurOn());
    EXPECT_EQ(rider->mainCam->transform().localPosition(), glm::vec3(0.0f, 1.1f, -2.79f));
    // 45 frames are the 1.5 s counted from the frame that reached 17, so the boost must still run
    // here and end in the next frame.
    run(45);
    EXPECT_TRUE(playerControl::isBoost);
    EXPECT_FLOAT_EQ(playerControl::speed, 17.0f);
    run(1);
    EXPECT_FALSE(playerControl::isBoost);
    EXPECT_FALSE(rider->isPicked);
    EXPECT_FALSE(blurOn());
    // The end sets the speed to 12; it does not return to an earlier value by steps.
    EXPECT_FLOAT_EQ(playerControl::speed, 12.0f);
    EXPECT_EQ(rider->mainCam->transform().localPosition(), glm::vec3(0.0f, 1.082f, -1.966f));
}

TEST_F(RiderTest, LateBoostOffCallsHoldTwelveAndEndABoostStartedSoonAfter) {
    // A step of 1.5 climbs 13.5, 15, 16.5 and then stops, as 16.5 is above 16.
    playerControl::boost_speed = 1.5f;
    game::boostercollision::boostCount = 2;
    release();
    run(1);
    playerControl::speed = 12.0f;
    rider->boost_Func();
    run(3);
    EXPECT_FLOAT_EQ(playerControl::speed, 16.5f);
    while (playerControl::isBoost) run(1);

    // Every frame above 16 asked for its own end: braking cannot get below 12 while they fire ...
    touch(0, brakePoint());
    // Ten braked frames would take the speed to about 11.3, but each late call sets it back to 12.
    run(10);
    EXPECT_FLOAT_EQ(playerControl::speed, 12.0f);
    // ... and a boost taken now is ended in its first frame, its pickup spent.
    rider->boost_Func();
    // The stored boosts went from 2 to 1 with the first press and to 0 with this one, and the
    // pending calls end it before it can climb.
    run(1);
    EXPECT_FALSE(playerControl::isBoost);
    EXPECT_EQ(game::boostercollision::boostCount, 0);
    EXPECT_FLOAT_EQ(playerControl::speed, 12.0f);
    // With the 11 frames before, this passes the 45 frames in which the last late call can still
    // fire, so braking finally gets below 12.
    run(40);
    EXPECT_LT(playerControl::speed, 12.0f);
}
