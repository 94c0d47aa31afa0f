/*
 * Checks how Animation advances, wraps, starts and stops its clips. The clips are small functions
 * that write the time they are given into a child's position, so the pose itself reports the clip
 * time. Tests step the engine by a fixed thirtieth of a second and compare that position,
 * IsPlaying and the state's own time. A table of cases covers the wrap modes and speeds; separate
 * tests cover switching clips, automatic start and clips added while a scene is built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"

namespace {

using eng::Animation;
using eng::AnimationClip;
using eng::WrapMode;

constexpr double kFrame = 1.0 / 30.0;

// A rider with a "Body" child; every clip writes the moment it shows into the child's x (and its
// name's length into y), so a test reads which clip posed last and at what time.
struct Rider {
    // The members are initialised in the order they are declared, and each needs an earlier one:
    // the root needs the engine, the body its parent and the player the root. Reordering them
    // would use objects that do not exist yet.
    eng::Engine engine;
    eng::GameObject& root = engine.CreateObject("Racer");
    eng::GameObject& body = engine.CreateObject("Body", &root);
    Animation& anim = root.AddComponent<Animation>();

    // The pose function captures the name by value because it is called long after this parameter
    // is gone.
    AnimationClip clip(const std::string& name, float length, WrapMode mode = WrapMode::Default) {
        return {name, length,
                [name](eng::GameObject& r, float t) {
                    r.findChild("Body")->transform().setLocalPosition({t, float(name.size()), 0});
                },
                mode};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    float posedAt() const { return body.transform().localPosition().x; }
};

struct WrapCase {
    const char* what;
    WrapMode clipMode;
    WrapMode playerMode;
    float speed;
    int frames;
    float posedAt;  // clip time shown after the frames
    bool playing;
};

class AnimationWrap : public ::testing::TestWithParam<WrapCase> {};

// After 40 frames a clip of 1 s has run 1.333 s. Loop shows 1.333 - 1 = 0.333, ping-pong is on its
// way back at 2 - 1.333 = 0.667, and clamp forever stays at 1. At double speed a loop has run
// 2.667 s and shows 0.667; at half speed the clip has reached 0.667 without wrapping.
TEST_P(AnimationWrap, AdvancesByFrameTimeTimesSpeed) {
    const WrapCase& c = GetParam();
    Rider r;
    // Switched off before the clip is added, so that the explicit Play below is what starts it.
    r.anim.playAutomatically = false;
    r.anim.AddClip(r.clip("ride", 1.0f, c.clipMode));
    // The player's mode counts for clips whose own mode is Default; a clip that names a mode keeps
    // it.
    r.anim.wrapMode = c.playerMode;
    // A clip's state can be fetched once the clip has been added, so the speed is set after
    // AddClip.
    r.anim.state("ride")->speed = c.speed;
    ASSERT_TRUE(r.anim.Play("ride"));
    r.frames(c.frames);
    EXPECT_NEAR(r.posedAt(), c.posedAt, 1e-4f) << c.what;
    EXPECT_EQ(r.anim.IsPlaying("ride"), c.playing) << c.what;
    if (!c.playing) {
        // The pose and the state part ways at the end: the body stays at the clip's last moment,
        // 1.0, while the stored time returns to 0 for the next Play.
        EXPECT_EQ(r.anim.state("ride")->time, 0.0f) << c.what << ": a finished Once clip rewinds";
    }
}

// 40 frames at 1/30 s are 1.333 s of a 1 s clip.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimationWrap,
    ::testing::Values(WrapCase{"once, midway", WrapMode::Once, WrapMode::Default, 1.0f, 15, 0.5f, true},
                      WrapCase{"once ends on its last pose", WrapMode::Once, WrapMode::Default, 1.0f, 40, 1.0f, false},
                      WrapCase{"default everywhere means once", WrapMode::Default, WrapMode::Default, 1.0f, 40, 1.0f,
                               false},
                      WrapCase{"loop", WrapMode::Loop, WrapMode::Default, 1.0f, 40, 1.0f / 3.0f, true},
                      WrapCase{"ping-pong turns at the end", WrapMode::PingPong, WrapMode::Default, 1.0f, 40,
                               2.0f / 3.0f, true},
                      WrapCase{"clamp forever holds the end", WrapMode::ClampForever, WrapMode::Default, 1.0f, 40,
                               1.0f, true},
                      WrapCase{"loop at double speed", WrapMode::Loop, WrapMode::Default, 2.0f, 40, 2.0f / 3.0f, true},
                      WrapCase{"half speed", WrapMode::Once, WrapMode::Default, 0.5f, 40, 2.0f / 3.0f, true},
                      WrapCase{"speed 0 freezes at the start", WrapMode::Loop, WrapMode::Default, 0.0f, 40, 0.0f,
                               true},
                      WrapCase{"player-wide loop for a Default clip", WrapMode::Default, WrapMode::Loop, 1.0f, 40,
                               1.0f / 3.0f, true},
                      WrapCase{"the clip's own mode beats the player's", WrapMode::Once, WrapMode::Loop, 1.0f, 40,
                               1.0f, false}));

TEST(Animation, PlayStopsOthersAndKeepsAPlayingClipWhereItIs) {
    Rider r;
    r.anim.playAutomatically = false;
    r.anim.AddClip(r.clip("ride", 1.0f, WrapMode::Loop));
    r.anim.AddClip(r.clip("idle", 2.0f, WrapMode::Loop));

    r.anim.Play("ride");
    r.frames(10);
    // Playing another clip stops the current one and rewinds it, so ride would begin from 0 the
    // next time.
    r.anim.Play("idle");
    EXPECT_FALSE(r.anim.IsPlaying("ride"));
    EXPECT_EQ(r.anim.state("ride")->time, 0.0f);
    r.frames(6);
    r.anim.Play("idle");  // already playing: goes on
    r.frames(3);
    // 6 + 3 = 9 frames give 0.3 s. Had the second Play restarted the clip, the pose would be at 3
    // frames, or 0.1 s.
    EXPECT_NEAR(r.posedAt(), 9 * kFrame, 1e-4);
    EXPECT_EQ(r.body.transform().localPosition().y, 4.0f) << "idle posed last";

    r.anim.Stop("idle");
    EXPECT_FALSE(r.anim.isPlaying());
    r.anim.Play("idle");  // after Stop: from the beginning
    r.frames(1);
    // One frame after the restart the pose is at one frame's time, so Stop has thrown away the
    // nine frames played before.
    EXPECT_NEAR(r.posedAt(), kFrame, 1e-4);

    r.anim.Stop();
    EXPECT_FALSE(r.anim.isPlaying());
    // Both calls return false, but the log gets a single line, so game code that asks each frame
    // cannot flood it.
    EXPECT_FALSE(r.anim.Play("death"));
    EXPECT_FALSE(r.anim.Play("death"));
    EXPECT_EQ(r.engine.log().count("death could not be played"), 1) << "a missing clip is reported once";
}

TEST(Animation, DefaultClipPlaysWhenThePlayerIsSwitchedOn) {
    Rider r;
    EXPECT_FALSE(r.anim.Play()) << "no default clip yet";
    r.anim.AddClip(r.clip("idle", 1.0f));
    r.anim.AddClip(r.clip("ride", 1.0f, WrapMode::Loop));
    r.anim.setDefaultClip("ride");
    r.frames(3);
    EXPECT_TRUE(r.anim.IsPlaying("ride")) << "added while running: started by its setup";
    // All three frames count, including the one in which the player was set up: 3 / 30 = 0.1 s.
    EXPECT_NEAR(r.posedAt(), 3 * kFrame, 1e-4);

    // Puts idle in front before the switch, so that finding ride afterwards proves the default
    // clip was started and the earlier one was not resumed.
    r.anim.Play("idle");
    r.root.SetActive(false);
    r.root.SetActive(true);
    EXPECT_TRUE(r.anim.IsPlaying("ride")) << "switching on plays the default clip again";
    EXPECT_FALSE(r.anim.IsPlaying("idle"));

    r.anim.playAutomatically = false;
    // Stopped first, so that anything playing after the switch off and on could have come just
    // from an automatic start. With that turned off nothing starts, yet Play without a name still
    // picks the default clip.
    r.anim.Stop();
    r.anim.setEnabled(false);
    r.anim.setEnabled(true);
    EXPECT_FALSE(r.anim.isPlaying());
    EXPECT_TRUE(r.anim.Play());
    EXPECT_TRUE(r.anim.IsPlaying("ride"));
}

// The default clip and the wrap mode are set after AddComponent inside the build function, and
// still count: the automatic start comes after the whole scene has been built.
TEST(Animation, ClipsGivenInASceneBuildPlayBeforeTheFirstFrame) {
    eng::Engine e;
    e.scenes().addScene("Menu", [](eng::Engine& en) {
        auto& racer = en.CreateObject("Racer");
        en.CreateObject("Body", &racer);
        auto& a = racer.AddComponent<Animation>();
        a.AddClip({"Race_Animation_03", 1.0f, [](eng::GameObject& r, float t) {
                       r.child(0).transform().setLocalPosition({t, 0, 0});
                   }});
        a.setDefaultClip("Race_Animation_03");
        a.wrapMode = WrapMode::Loop;
    });
    // Index 0 is the Menu scene, the single one added. Nothing steps the engine before the
    // IsPlaying check, so the load itself must have started the clip.
    e.loadNow(0);
    auto* a = e.FindObjectOfType<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsPlaying("Race_Animation_03"));
    a->state("Race_Animation_03")->speed = 2.0f;
    for (int i = 0; i < 20; ++i) e.step(kFrame);
    // 20 frames at speed 2 cover 40 frame times, 1.333 s, which the loop brings back to 0.333. The
    // clip's own mode is Default, so it is the player's Loop that wraps it.
    EXPECT_NEAR(e.Find("Body")->transform().localPosition().x, std::fmod(40 * kFrame, 1.0), 1e-4);
}

}  // namespace
