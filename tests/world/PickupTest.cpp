// Pickups on the lanes: carry distances by kind, the lane table, the counters, the rest after a take,
// the red item's late carry, the sounds; and the single coins.
#include <array>
#include <memory>
#include <string>

#include "WorldFixture.h"
#include "platform/audio/AudioClip.h"

namespace worldtest {
namespace {

class PickupTest : public WorldTest {
protected:
    eng::GameObject* item = nullptr;
    game::boostercollision* pickup = nullptr;
    std::shared_ptr<eng::AudioClip> chime = eng::AudioClip::tone("chime", 880.0f, 0.2f);

    // Builds a scene with one pickup at sceneZ and runs a frame, so the setup carry has already
    // happened when this returns: a boost pickup placed at 20 is found at 190.
    void buildPickup(const std::string& name, float sceneZ = 20.0f) {
        content = [this, name, sceneZ](eng::Engine& en) {
            item = &en.CreateObject(name);
            item->transform().setPosition({-12.0f, 0.5f, sceneZ});
            trigger(*item);
            item->AddComponent<eng::AudioSource>();
            pickup = &item->AddComponent<game::boostercollision>();
            pickup->player = rider;
            pickup->audioSound = chime;
        };
        build();
        run(1);
    }
    glm::vec3 at() const { return item->transform().position(); }
    void passIt() {
        // The rider is put 1.5 beyond the item on the middle lane, which makes it count as passed
        // without being taken.
        putRider(-12.0f, at().z + 1.5f);
        run(1);
    }
    // Rides onto the pickup from off the road, so that the touch is a fresh entry.
    void touchIt() {
        // The frame at x = -30 ends any overlap left from before. The rider keeps his z, so this
        // step does not carry him past the item.
        putRider(-30.0f, riderAt().z);
        run(1);
        putRider(at().x, at().z);
        run(1);
    }
    // Exact comparison works because the lanes are whole numbers, which a float holds without
    // error.
    static bool onALane(float x) { return x == -13.0f || x == -12.0f || x == -11.0f; }
};

TEST_F(PickupTest, EachKindHasItsCarryDistanceAndCounter) {
    struct Row {
        const char* name;
        int level;
        float carry;    // at setup, when passed and when taken
        int boosts;     // counted by a take
        int lives;
        bool moves;     // the name passes a test at all
        bool lateCarry; // carried 1.0 s after the take instead of at once
    };
    // A boost pickup goes from 20 to 190 at setup, to 360 when passed and to 530 when taken. The
    // yellow one is listed for levels 2 and 5 only, as level one has a test of its own.
    const Row rows[] = {
        {"boost pickup 2", 1, 170.0f, 1, 0, true, false},
        {"PowerUpYellow", 2, 350.0f, 0, 1, true, false},
        {"PowerUpYellow", 5, 350.0f, 0, 1, true, false},
        {"RedGem 1", 1, 65.0f, 0, 0, true, true},
        {"CoinSet 3", 1, 80.0f, 0, 0, true, false},
        {"RedCons 1", 1, 0.0f, 0, 0, false, false},
        {"Lamp", 1, 0.0f, 0, 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " level " + std::to_string(r.level));
        // The counters are static and each row expects its counts from zero, so what the row
        // before has taken must not carry over.
        game::resetClassWideFields();
        setLevel(r.level);
        buildPickup(r.name, 20.0f);
        EXPECT_FLOAT_EQ(at().z, 20.0f + r.carry);
        EXPECT_FLOAT_EQ(at().y, 0.5f);
        if (r.moves) EXPECT_TRUE(onALane(at().x));
        else EXPECT_FLOAT_EQ(at().x, -12.0f);

        // Measured from the present place, not from the scene's, so each of the three carries is
        // checked on its own.
        const float before = at().z;
        passIt();
        EXPECT_FLOAT_EQ(at().z, before + r.carry);

        const float taken = at().z;
        touchIt();
        EXPECT_EQ(game::boostercollision::boostCount, r.boosts);
        EXPECT_EQ(game::boostercollision::LifeCount, r.lives);
        // A take clears this flag, and the pickup counts nothing more until it is set again.
        EXPECT_FALSE(pickup->once);
        if (r.lateCarry) {
            // The red item is still where it was touched. Only after the wait, 1.1 seconds to be
            // clear of the one-second mark, has it moved on by 65.
            EXPECT_FLOAT_EQ(at().z, taken);
            runFor(1.1f);
        }
        EXPECT_FLOAT_EQ(at().z, taken + r.carry);
    }
}

TEST_F(PickupTest, YellowPickupStaysWhereTheSceneLeftItInLevelOne) {
    setLevel(1);
    buildPickup("PowerUpYellow", 100.0f);
    EXPECT_FLOAT_EQ(at().z, 100.0f);
    // The middle lane is where the scene put it, so no lane has been drawn at setup either.
    EXPECT_FLOAT_EQ(at().x, -12.0f);
    touchIt();
    EXPECT_EQ(game::boostercollision::LifeCount, 1);
    EXPECT_FLOAT_EQ(at().z, 100.0f);
    // Behind the rider it only keeps drawing lanes.
    putRider(-12.0f, 130.0f);
    // In the other levels an item left behind like this is carried forward. Here z has to stay at
    // 100 through thirty frames, while x may be any of the three lanes.
    run(30);
    EXPECT_FLOAT_EQ(at().z, 100.0f);
    EXPECT_TRUE(onALane(at().x));
}

TEST_F(PickupTest, TakenPickupRestsForTwoSeconds) {
    buildPickup("boost pickup 1");
    touchIt();
    ASSERT_EQ(game::boostercollision::boostCount, 1);
    // Catching it again at its new place within the rest counts nothing.
    runFor(1.0f);
    // The pickup was carried 170 on by the take, and touchIt reads its present place, so this is a
    // real contact that the rest has to refuse.
    touchIt();
    EXPECT_EQ(game::boostercollision::boostCount, 1);
    // Read after the refused touch, so the 170 at the end can only come from the second counted
    // take.
    const float z = at().z;
    runFor(1.0f);
    // One second, the two frames of touchIt and another second make about 2.07 seconds since the
    // take, just past the rest.
    EXPECT_TRUE(pickup->once);
    touchIt();
    EXPECT_EQ(game::boostercollision::boostCount, 2);
    EXPECT_FLOAT_EQ(at().z, z + 170.0f);
}

// The rider rides on past the touched item, as it does in a race: it still waits its second, and
// moves 65 once.
TEST_F(PickupTest, RedItemMovesOneSecondAfterTheTakeOnTheLaneDrawnThen) {
    buildPickup("RedGem 1");
    touchIt();
    const glm::vec3 taken = at();
    // Read right after the touch, before any time passes: the item has to arrive on this lane a
    // second later, not on one drawn in between.
    const float lane = pickup->xAxisLanes[static_cast<size_t>(pickup->xaxis)];
    putRider(-12.0f, taken.z + 3.0f);
    // The two waits close in on the one-second mark: nothing has moved after 0.9 seconds, and the
    // move is done after 1.1.
    runFor(0.9f);
    EXPECT_EQ(at(), taken);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(at().z, taken.z + 65.0f);
    EXPECT_FLOAT_EQ(at().x, lane);
    // Another second would show a second carry, which would put the item 130 from where it was
    // taken.
    runFor(1.0f);
    EXPECT_FLOAT_EQ(at().z, taken.z + 65.0f);
}

TEST_F(PickupTest, EveryLaneIsDrawnAboutAThirdOfTheTime) {
    buildPickup("RedGem 1");
    std::array<int, 3> seen{};
    // Each pass draws a lane anew. With 600 draws each lane is expected 200 times with a standard
    // deviation of about 11.5, so a tolerance of 45 lets chance through but not a skewed draw.
    for (int i = 0; i < 600; ++i) {
        passIt();
        ASSERT_TRUE(onALane(at().x)) << at().x;
        // Lanes -13, -12 and -11 become indexes 0, 1 and 2. The ASSERT before this keeps the index
        // inside the array.
        ++seen[static_cast<size_t>(at().x + 13.0f)];
    }
    for (int n : seen) EXPECT_NEAR(n, 200, 45);
}

TEST_F(PickupTest, PickupSoundsFollowTheSoundSwitch) {
    struct Row {
        const char* name;
        const char* source;  // object whose source plays the sound
        bool soundOn;
        bool riderSourceOn;
        int heardTimes;
    };
    // A boost is heard from the rider's source and a yellow pickup from its own, so only the boost
    // can be silenced by switching the rider's source off.
    const Row rows[] = {
        {"boost pickup 1", "Player", true, true, 1},
        {"boost pickup 1", "Player", false, true, 0},
        // The pause switches the rider's source off: the boost is taken in silence.
        {"boost pickup 1", "Player", true, false, 0},
        {"PowerUpYellow", "PowerUpYellow", true, true, 1},
        {"PowerUpYellow", "PowerUpYellow", false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + (r.soundOn ? " sound on" : " sound off"));
        setLevel(2);
        buildPickup(r.name);
        setSound(r.soundOn);
        rider->GetComponent<eng::AudioSource>()->setEnabled(r.riderSourceOn);
        // Cleared after the scene is built and the switches are set, so only sounds of the touch
        // itself are counted.
        heard->clear();
        touchIt();
        int n = 0;
        for (const auto& ev : heard->events())
            if (ev.kind == eng::AudioEventKind::OneShot && ev.clip == "chime") {
                // The position of the sound depends on the object that plays it, so the source is
                // checked as well as the count.
                EXPECT_EQ(ev.object, r.source);
                ++n;
            }
        EXPECT_EQ(n, r.heardTimes);
    }
}

class CoinTest : public WorldTest {
protected:
    eng::GameObject* coin = nullptr;
    eng::GameObject* face = nullptr;
    eng::GameObject* taken = nullptr;

    // The coin has two child faces and starts with the gold one showing. The taken face is off
    // from the beginning, so a test that sees it active knows the coin switched it on.
    void buildCoin(const std::string& name) {
        content = [this, name](eng::Engine& en) {
            coin = &en.CreateObject(name);
            coin->transform().setPosition({-12.0f, 0.0f, 10.0f});
            trigger(*coin, {0.5f, 2.0f, 0.4f});
            coin->AddComponent<eng::AudioSource>();
            face = &en.CreateObject("GoldFace", coin);
            taken = &en.CreateObject("TakenFace", coin);
            taken->SetActive(false);
            auto& c = coin->AddComponent<game::coinCounter>();
            c.coin_1 = face;
            c.coin_2 = taken;
            c.coin_Sound = eng::AudioClip::tone("coin", 1400.0f, 0.1f);
        };
        build();
        run(1);
    }
    void enter() {
        putRider(-12.0f, 10.0f);
        run(1);
    }
    void leave() {
        // Five short of the coin, on the same lane: the rider leaves the trigger, and the next
        // enter is a fresh entry.
        putRider(-12.0f, 5.0f);
        run(1);
    }
};

TEST_F(CoinTest, GoldCoinCountsEveryEntryAndShowsItsTakenFaceForThreeSeconds) {
    buildCoin("coinsGold");
    enter();
    EXPECT_EQ(game::coinCounter::newcounter, 1);
    EXPECT_FALSE(face->activeSelf());
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_EQ(heard->oneShotCount("coin"), 1);
    leave();
    // This comes well within the three seconds of the first take and still counts: unlike the
    // pickups, a coin has no rest.
    enter();
    EXPECT_EQ(game::coinCounter::newcounter, 2);
    // The coin itself never moves.
    EXPECT_FLOAT_EQ(coin->transform().position().z, 10.0f);
    leave();
    // The time runs from the second entry, so 3.1 seconds and the frame of leave cover the three
    // seconds in full.
    runFor(3.1f);
    EXPECT_TRUE(face->activeSelf());
    EXPECT_FALSE(taken->activeSelf());
}

TEST_F(CoinTest, OtherCoinsGiveTheEffectButNoCount) {
    buildCoin("coinsSilver");
    enter();
    EXPECT_EQ(game::coinCounter::newcounter, 0);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_EQ(heard->oneShotCount("coin"), 1);
}

TEST_F(CoinTest, SilentWithSoundOffAndDeafToOtherRiders) {
    buildCoin("coinsGold");
    setSound(false);
    enter();
    // The sound switch silences the coin but must not cost the rider his count.
    EXPECT_EQ(game::coinCounter::newcounter, 1);
    EXPECT_EQ(heard->oneShotCount("coin"), 0);
    leave();
    // The tag is changed while the rider is outside, so the entry that follows is a new one and is
    // refused for the tag alone.
    rider->setTag("cycle");
    enter();
    EXPECT_EQ(game::coinCounter::newcounter, 1);
}

}  // namespace
}  // namespace worldtest
