// The race HUD the rider keeps: speedometer, distance, progress bar, counts and the stats panel.
#include "RiderFixture.h"

#include "platform/ui/GUI.h"

using namespace ridertest;
using game::playerControl;

TEST(RiderNumbers, HudTextFormats) {
    struct FloatCase {
        float value;
        const char* text;
    } floats[] = {{12.0f, "12"},   {123.45678f, "123.4568"}, {0.5f, "0.5"},          {-0.0f, "0"},
                  {7.6f, "7.6"},   {250.0f, "250"},          {1234567.0f, "1234567"}, {-0.06f, "-0.06"}};
    for (const auto& c : floats) EXPECT_EQ(playerControl::numberText(c.value), c.text) << c.value;
    EXPECT_EQ(playerControl::numberText(3), "3");
    EXPECT_EQ(playerControl::numberText(-1), "-1");
}

// The angle falls in a straight line, 200 - 200 * speed / maxSpeed, and stops at 0: 6 of 12 gives
// 100, while 17 of 12 would give about -83 and is held at 0. The 7 of 14 case shows that the limit
// comes from maxSpeed and is not fixed at 12.
TEST_F(RiderTest, NeedleSweepsFromTwoHundredDegreesToZeroAtTopSpeed) {
    struct Case {
        float speed, maxSpeed, angle;
    } cases[] = {{6.0f, 12.0f, 100.0f}, {0.0f, 12.0f, 200.0f}, {17.0f, 12.0f, 0.0f}, {7.0f, 14.0f, 100.0f}};
    release();
    run(1);
    for (const Case& c : cases) {
        // Both fields are class-wide and are written after the first frame, so the next frame
        // works from this case's values.
        playerControl::speed = c.speed;
        playerControl::maxSpeed = c.maxSpeed;
        run(1);
        EXPECT_NEAR(rider->needleAngle, c.angle, 1e-3) << c.speed << " of " << c.maxSpeed;
        const glm::quat want = eng::Transform::quatFromEuler({0.0f, 0.0f, c.angle});
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; 1 means the needle is turned as wanted.
        EXPECT_NEAR(std::abs(glm::dot(rider->needle->transform().localRotation(), want)), 1.0f, 1e-5);
    }
}

TEST_F(RiderTest, ProgressBarPlacesMarkersByDistanceAndHidesMissingRivals) {
    release();
    run(1);
    playerControl::speed = 0.0f;  // the rider stays where the test puts it
    body().setPosition({-12.0f, 0.0f, 250.0f});
    rivals[0]->transform().setPosition({-40.0f, 0.0f, 250.0f});
    rivals[2]->transform().setPosition({-46.0f, 0.0f, 100.0f});
    rivals[6]->transform().setPosition({-58.0f, 0.0f, 500.0f});
    // Switching this rival off hides its marker but does not stop the placing: the marker is still
    // expected at 510 - 280 = 230.
    rivals[6]->SetActive(false);
    rivals[7]->SetActive(false);
    run(1);
    // The markers checked here sit at z * width / 500 - 280, and the width differs between them.
    // The rider at z 250 lands on -10, a width of 540; rival 1 at the same z uses 510 and lands on
    // -25.
    EXPECT_NEAR(rider->carImage->transform().localPosition().x, -10.0f, 1e-3);  // half way on a 500 level
    EXPECT_NEAR(rider->enemyImg1->transform().localPosition().x, 250.0f * 510 / 500 - 280, 1e-3);
    EXPECT_NEAR(rider->enemyImg3->transform().localPosition().x, 100.0f * 515 / 500 - 280, 1e-3);
    EXPECT_NEAR(rider->enemyImg7->transform().localPosition().x, 510.0f - 280, 1e-3);
    EXPECT_NEAR(rider->enemyImg2->transform().localPosition().x, -280.0f, 1e-3);

    eng::Ref<eng::Image> markers[] = {rider->enemyImg1, rider->enemyImg2, rider->enemyImg3, rider->enemyImg4,
                                      rider->enemyImg5, rider->enemyImg6, rider->enemyImg7, rider->enemyImg8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(markers[i]->gameObject().activeSelf(), i < 6) << "marker " << i + 1;

    // A marker past its end stops there.
    rider->carImage->transform().setLocalPosition({295.0f, 300.0f, 0.0f});
    // The rider still stands at z 250, which would put the marker back at -10, so staying at 295
    // shows that the move is skipped.
    run(1);
    EXPECT_FLOAT_EQ(rider->carImage->transform().localPosition().x, 295.0f);
}

TEST_F(RiderTest, CountsAndTheFlashingBoostButton) {
    game::boostercollision::LifeCount = 2;
    game::boostercollision::boostCount = 3;
    game::coinCounter::newcounter = 9;
    release();
    run(1);
    EXPECT_EQ(rider->lifes->text, "2");
    EXPECT_EQ(rider->boostText->text, "3");
    EXPECT_EQ(rider->coinsCount->text, "9");
    auto* flash = rider->flashing_Button->GetComponent<eng::Animation>();
    EXPECT_TRUE(flash->enabled());
    EXPECT_TRUE(rider->flashing_Button->GetComponent<eng::Image>()->enabled());

    // One of three boosts is spent and two remain, so the flashing stops because a boost is
    // running, not because the count is empty.
    rider->boost_Func();
    run(1);
    EXPECT_EQ(rider->boostText->text, "2");
    EXPECT_FALSE(flash->enabled());  // stays off while the boost taken from it runs

    // The controls are drawn where the physics tick reads the touches.
    const auto& drawn = eng::gui(e).drawnButtons();
    // The indexes below need both entries, and they rely on the push pad being drawn before the
    // brake pad.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].rect.x, rider->leftPushRect.x);
    EXPECT_FLOAT_EQ(drawn[1].rect.x, rider->BreakRect.x);
}

// On a desktop with no touch screen the pads are drawn only while the mouse is over them; once a
// touch screen has been touched they stay, as on a phone.
TEST_F(RiderTest, DesktopPadsShowUnderTheMouseOrAfterATouch) {
    e.app().setDevelopmentRun(true);
    release();
    // Gives the x of each drawn pad in drawing order, so one vector comparison checks which pads
    // are drawn and how many.
    const auto drawn = [&] {
        std::vector<float> xs;
        for (const auto& b : eng::gui(e).drawnButtons()) xs.push_back(b.rect.x);
        return xs;
    };
    struct Step {
        const char* what;
        glm::vec2 mouse;
        bool touch;
        bool push, brake;  // drawn
    } steps[] = {
        {"the mouse elsewhere", offPoint(), false, false, false},
        {"the mouse over the push pad", pushPoint(), false, true, false},
        {"the mouse over the brake pad", brakePoint(), false, false, true},
        {"a touch", offPoint(), true, true, true},
        {"after the touch", offPoint(), false, true, true},
    };
    // The steps share one rider and their order matters: the last has the same input as the first,
    // yet expects both pads because of the touch before it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        hand->now.mousePosition = s.mouse;
        // The touch lands off both pads, so it is the touch itself, not its place, that brings
        // them up.
        if (s.touch) touch(3, offPoint());
        else lift(3);
        run(1);
        std::vector<float> expected;
        if (s.push) expected.push_back(rider->leftPushRect.x);
        if (s.brake) expected.push_back(rider->BreakRect.x);
        EXPECT_EQ(drawn(), expected);
    }
}

TEST_F(RiderTest, PauseShowsRoundedStatsAndTheRaceResumesFromThem) {
    release();
    run(1);
    playerControl::speed = 0.0f;
    body().setPosition({-12.0f, 0.0f, 123.45678f});
    run(2);
    EXPECT_EQ(rider->distanceText->text, "123.4568");  // the live text keeps the decimals

    game::playerPos::player_Pos = 4;
    playerControl::speed = 7.6f;
    game::SimpleGUI::IsPause = true;
    run(1);
    // Pausing rounds the speed field itself and not just its text, which is why the race later
    // goes on at 8 instead of 7.6.
    EXPECT_FLOAT_EQ(playerControl::speed, 8.0f);
    EXPECT_EQ(rider->speedText->text, "8");
    EXPECT_EQ(rider->distText->text, "123");
    EXPECT_EQ(rider->posText->text, "4");

    game::SimpleGUI::IsPause = false;
    const float z = body().position().z;
    run(1);
    EXPECT_NEAR(body().position().z - z, 8.0f * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(playerControl::speed, 8.0f);

    // Halves go to the even neighbour.
    struct Case {
        float speed, shown;
    } cases[] = {{6.5f, 6.0f}, {7.5f, 8.0f}, {12.04f, 12.0f}, {-0.04f, 0.0f}};
    game::SimpleGUI::IsPause = true;
    // The game stays paused throughout, so a speed written during the pause is rounded on the next
    // frame: 6.5 goes down to 6 and 7.5 up to 8.
    for (const Case& c : cases) {
        playerControl::speed = c.speed;
        run(1);
        EXPECT_FLOAT_EQ(playerControl::speed, c.shown) << c.speed;
        EXPECT_EQ(rider->speedText->text, playerControl::numberText(c.shown));
    }
}
