// The road's two segments leapfrogging ahead of the rider.
#include <vector>

#include "WorldFixture.h"
#include "game/racecontrol/bikeselectionTrack.h"

namespace worldtest {
namespace {

// Checks how a road of two segments is extended as the rider moves on: which segment jumps, how
// far and when. buildRoad hands the objects over as scene content, loads the scene and steps one
// frame, so setup has placed the road before a test reads it. ride then moves the rider steadily
// and records the jumps, while other tests place the rider themselves. A jump follows from passing
// the marker or from leaving a named trigger volume, and both are held back while instantiate is
// false.
class TrackTest : public WorldTest {
protected:
    game::bikeselectionTrack* track = nullptr;
    eng::GameObject* segment[2] = {};
    eng::GameObject* marker = nullptr;

    // The references on track are filled while the scene is being built, because setup in the
    // first frame, run(1), already moves those objects. extra is captured by copy since content
    // outlives this call.
    void buildRoad(std::function<void(eng::Engine&)> extra = {}) {
        content = [this, extra](eng::Engine& en) {
            segment[0] = &en.CreateObject("RoadSegment1");
            segment[1] = &en.CreateObject("RoadSegment2");
            segment[1]->transform().setPosition({-13.8f, 23.56f, 0.0f});
            marker = &en.CreateObject("SegmentMarker");
            marker->transform().setPosition({1.0f, 2.0f, 3.0f});
            track = &rider->AddComponent<game::bikeselectionTrack>();
            track->Track = {segment[0], segment[1]};
            track->TimeFinishLine = marker;
            if (extra) extra(en);
        };
        build();
        run(1);
    }
    float z(int i) const { return segment[i]->transform().position().z; }
    float markerZ() const { return marker->transform().position().z; }

    struct Leap {
        int element;
        float to;
        float riderZ;
        float markerZ;
    };
    // Rides at a steady speed and notes every segment move.
    std::vector<Leap> ride(float speed, float untilZ) {
        std::vector<Leap> leaps;
        float last[2] = {z(0), z(1)};
        while (riderAt().z < untilZ) {
            putRider(riderAt().z + speed * kFrame);
            run(1);
            for (int i = 0; i < 2; ++i)
                if (z(i) != last[i]) {
                    // Read after the step, so markerZ is the marker's new place, not the one the
                    // rider has just passed.
                    leaps.push_back({i, z(i), riderAt().z, markerZ()});
                    last[i] = z(i);
                }
        }
        return leaps;
    }
};

TEST_F(TrackTest, SceneTablePlacesTheFirstSegmentAndTheMarker) {
    struct Row {
        const char* scene;
        int id;
        glm::vec3 segment0;
        glm::vec3 marker;
        float length;
    };
    // The marker stands 20 before the first segment: 150 - 20 = 130 and 230.4 - 20 = 210.4. The
    // desert segment starts two lengths out, 2 * 115.2, the other one length.
    const Row rows[] = {
        {"Gameplay", 1, {-13.8f, 23.56f, 150.0f}, {-12.38903f, -0.991f, 130.0f}, 150.0f},
        {"desertLevel", 2, {-13.28538f, -6.792822f, 230.4f}, {-12.34f, -0.991f, 210.4f}, 115.2f},
        // Any other scene: the segment goes to the origin and the marker stays where it was.
        {"Somewhere", 0, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scene);
        // build() registers and loads the scene under this name, so it must be set first.
        sceneName = r.scene;
        buildRoad();
        EXPECT_EQ(track->level_ID, r.id);
        EXPECT_FLOAT_EQ(track->other, r.length);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(segment[0]->transform().position()[a], r.segment0[a], 1e-4f);
            EXPECT_NEAR(marker->transform().position()[a], r.marker[a], 1e-4f);
        }
        EXPECT_TRUE(track->instantiate);
        EXPECT_FALSE(track->triggered);
    }
}

TEST_F(TrackTest, RoadGrowsInStepsOf150StartingWithElementOne) {
    buildRoad();
    // The ride ends short of the fifth jump, due at 730 + 1.5 = 731.5. Jumps lie 150 / 12 = 12.5 s
    // apart, so the cooldown delays none of them.
    const auto leaps = ride(12.0f, 720.0f);
    ASSERT_EQ(leaps.size(), 4u);
    // Each riderZ is the previous marker plus 1.5: 130 gives 131.5, then 280 gives 281.5.
    const Leap expected[] = {{1, 300.0f, 131.5f, 280.0f},
                             {0, 450.0f, 281.5f, 430.0f},
                             {1, 600.0f, 431.5f, 580.0f},
                             {0, 750.0f, 581.5f, 730.0f}};
    for (size_t i = 0; i < leaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(leaps[i].element, expected[i].element);
        EXPECT_FLOAT_EQ(leaps[i].to, expected[i].to);
        EXPECT_FLOAT_EQ(leaps[i].markerZ, expected[i].markerZ);
        // The move comes in the first frame at least 1.5 past the marker.
        EXPECT_GE(leaps[i].riderZ, expected[i].riderZ);
        EXPECT_LT(leaps[i].riderZ, expected[i].riderZ + 12.0f * kFrame + 1e-3f);
        EXPECT_FLOAT_EQ(segment[leaps[i].element]->transform().position().x, -13.8f);
    }
}

TEST_F(TrackTest, FastObjectLeapfrogsAtTheFirstFrameAfterTheCooldown) {
    buildRoad();
    // 60 units a second covers a segment in 2.5 s, faster than the 4 s cooldown.
    putRider(131.4f);
    run(1);
    // The jump is due at 130 + 1.5, so 131.4 falls short and 131.6 sets it off in this frame.
    putRider(131.6f);
    run(1);
    ASSERT_FLOAT_EQ(z(1), 300.0f);
    ASSERT_FALSE(track->instantiate);
    const float leaptAt = e.time().time();
    int rearmedFrame = -1;
    while (z(0) != 450.0f) {
        putRider(riderAt().z + 60.0f * kFrame);
        run(1);
        if (rearmedFrame < 0 && track->instantiate) rearmedFrame = e.time().frameCount();
        // Ends the loop if the jump never comes.
        ASSERT_LT(e.time().time() - leaptAt, 5.0f);
    }
    // At 2 units a frame the rider passes 281.5 after 75 frames, but the cooldown lasts about 120,
    // which brings it near 371.
    EXPECT_GT(riderAt().z, 281.5f + 60.0f);  // long past the marker
    EXPECT_NEAR(e.time().time() - leaptAt, 4.0f, 2.0f * kFrame);
    // Re-arming is noticed after one frame and acted on in the next.
    EXPECT_EQ(e.time().frameCount(), rearmedFrame + 1);
    EXPECT_FLOAT_EQ(markerZ(), 430.0f);
}

TEST_F(TrackTest, TriggerExitRenewsTheRoadWhileArmedOnly) {
    buildRoad([](eng::Engine& en) {
        auto& volume = en.CreateObject("resetTrack 1");
        volume.transform().setPosition({-12.0f, 0.0f, 50.0f});
        trigger(volume, {4.0f, 4.0f, 1.0f});
        auto& stranger = en.CreateObject("Checkpoint");
        stranger.transform().setPosition({-12.0f, 0.0f, 60.0f});
        trigger(stranger, {4.0f, 4.0f, 1.0f});
    });

    auto passThrough = [&](float volumeZ) {
        // One frame inside, one outside: the boxes, 1.6 and 1 deep, part once their centres are
        // over 1.3 from each other. The rider stays far short of the marker, so only the volumes
        // can move the road.
        putRider(volumeZ);
        run(1);
        putRider(volumeZ + 5.0f);
        run(1);
    };
    // A trigger of another name does nothing.
    passThrough(60.0f);
    EXPECT_FLOAT_EQ(z(1), 0.0f);
    EXPECT_FALSE(track->triggered);

    // Armed: leaving the volume renews the road as passing the marker does, and starts the cooldown.
    passThrough(50.0f);
    EXPECT_FLOAT_EQ(z(1), 300.0f);
    EXPECT_FLOAT_EQ(markerZ(), 280.0f);
    EXPECT_TRUE(track->triggered);
    EXPECT_FALSE(track->instantiate);

    // Cooling down: leaving it again moves nothing.
    passThrough(50.0f);
    EXPECT_FLOAT_EQ(z(0), 150.0f);
    EXPECT_FLOAT_EQ(z(1), 300.0f);

    // This is 123 frames, just over the cooldown. Element 0 is next in turn and lands at 300 +
    // 150.
    runFor(4.1f);
    EXPECT_TRUE(track->instantiate);
    passThrough(50.0f);
    EXPECT_FLOAT_EQ(z(0), 450.0f);
}

}  // namespace
}  // namespace worldtest
