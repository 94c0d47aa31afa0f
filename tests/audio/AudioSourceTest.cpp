/*
 * Checks the sound component from two sides: what AudioSource says about itself and what the
 * backend behind the engine's audio system was given. Most cases build a Scene, act on the source,
 * step the engine by whole frames and compare both sides. Clip lengths are chosen against a frame
 * of 1/30 s, so a clip of 1 s is 30 frames. Play and Stop are heard at once, while a changed
 * volume field or a destroyed object needs a frame to pass before it is checked.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

namespace {

using eng::AudioClip;
using eng::AudioEventKind;
using eng::AudioSource;

constexpr double kFrame = 1.0 / 30.0;

// The members are initialised from top to bottom and build on each other: the backend and the
// object come from the engine, the source from the object. Moving engine down would use it before
// it exists.
struct Scene {
    eng::Engine engine;
    eng::NullAudioBackend& heard = *eng::audio(engine).backendAs<eng::NullAudioBackend>();
    eng::GameObject& rider = engine.CreateObject("Player");
    AudioSource& source = rider.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> ride = AudioClip::tone("ride", 220.0f, 1.0f);
    std::shared_ptr<AudioClip> hit = AudioClip::tone("hit", 880.0f, 0.2f);

    Scene() {
        engine.log().setEcho(false);
        source.clip = ride;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
};

TEST(AudioSource, PlayRestartsAndAPlayEndsAfterTheClipInRealTime) {
    Scene s;
    s.frames(1);
    s.source.Play();
    s.frames(15);
    EXPECT_NEAR(s.source.time(), 0.5f, 1e-3f);
    s.source.Play();  // already playing: from the beginning
    EXPECT_NEAR(s.source.time(), 0.0f, 1e-6f);
    EXPECT_EQ(s.heard.playCount("ride"), 2);

    // A pause (time scale 0) does not hold the sound: it ends after its length of real time.
    s.engine.time().setTimeScale(0.0f);
    // The restarted clip lasts 1 s, or 30 frames. After 29 frames it is at about 0.97 s and still
    // sounds; the next frame ends it.
    s.frames(29);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_TRUE(s.heard.isPlaying("Player"));
    s.frames(1);
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_FALSE(s.heard.isPlaying("Player"));

    s.source.loop = true;
    s.source.Play();
    s.frames(90);
    EXPECT_TRUE(s.heard.isPlaying("Player")) << "a looping clip goes on";
    s.source.Stop();
    EXPECT_FALSE(s.heard.isPlaying("Player"));
    // One Stop in total: neither the restart nor the clip's own end counts as one.
    EXPECT_EQ(s.heard.count(AudioEventKind::Stop, "ride"), 1);
    s.source.Stop();  // nothing playing: nothing heard
    EXPECT_EQ(s.heard.count(AudioEventKind::Stop, "ride"), 1);
}

TEST(AudioSource, OneShotsMixOverThePlayingClipAndOutliveStop) {
    Scene s;
    s.source.loop = true;
    s.source.Play();
    s.source.PlayOneShot(s.hit);
    // Three frames are 0.1 s, half of the 0.2 s one-shot, so the first is still heard when the
    // second joins.
    s.frames(3);
    s.source.PlayOneShot(s.hit);
    EXPECT_EQ(s.heard.oneShotCount("hit"), 2);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_EQ(s.heard.voiceCount(), 3) << "the clip and both one-shots sound together";

    s.source.Stop();  // the music stops, the click still sounds
    EXPECT_TRUE(s.heard.isAudible("hit"));
    EXPECT_FALSE(s.heard.isAudible("ride"));
    s.frames(6);
    EXPECT_FALSE(s.heard.isAudible("hit"));
    EXPECT_EQ(s.heard.playCount("ride"), 1) << "a one-shot does not restart the clip";
}

TEST(AudioSource, WhatReachesTheEarIsSourceVolumeTimesListenerVolume) {
    Scene s;
    auto& system = eng::audio(s.engine);
    s.source.volume = 0.5f;
    system.setListenerVolume(0.4f);
    s.source.Play();
    s.source.PlayOneShot(s.hit, 0.5f);
    const auto& ev = s.heard.events();
    // Stops here on a wrong count, because the lines below index both events. The expected volumes
    // are 0.5 * 0.4 = 0.2 for the clip and 0.5 * 0.4 * 0.5 = 0.1 for the one-shot, whose own scale
    // is a third factor.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].object, "Player");
    EXPECT_EQ(ev[0].kind, AudioEventKind::Play);
    EXPECT_FLOAT_EQ(ev[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(ev[1].volume, 0.1f);

    // A change of the source's field reaches the mixer by the end of the frame.
    s.source.volume = 1.0f;
    s.frames(1);
    EXPECT_FLOAT_EQ(s.heard.effectiveVolume("Player"), 0.4f);

    // Listener at 0: the quit confirmation falls silent, though the music keeps its place.
    system.setListenerVolume(0.0f);
    s.frames(1);
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_FALSE(s.heard.isAudible("ride"));
    EXPECT_FLOAT_EQ(s.heard.effectiveVolume("Player"), 0.0f);

    // Values outside 0 to 1 are clamped: 7 becomes 1 and -1 becomes 0.
    system.setListenerVolume(7.0f);
    EXPECT_FLOAT_EQ(system.listenerVolume(), 1.0f);
    system.setListenerVolume(-1.0f);
    EXPECT_FLOAT_EQ(system.listenerVolume(), 0.0f);
}

TEST(AudioSource, ASwitchedOffSourceIsSilentAndRefusesToPlay) {
    Scene s;
    s.source.loop = true;
    s.source.Play();
    s.source.PlayOneShot(s.hit);
    s.frames(1);

    s.source.setEnabled(false);
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_EQ(s.heard.voiceCount(), 0) << "switching off silences the clip and its one-shots";
    const size_t heardBefore = s.heard.events().size();
    s.source.Play();
    s.source.PlayOneShot(s.hit);
    EXPECT_EQ(s.heard.events().size(), heardBefore);
    // One message for the refused Play and one for the refused PlayOneShot.
    EXPECT_EQ(s.engine.log().count("Can not play a disabled audio source"), 2);

    s.source.setEnabled(true);
    s.rider.SetActive(false);  // an inactive object counts as switched off
    s.source.Play();
    EXPECT_EQ(s.engine.log().count("Can not play a disabled audio source"), 3);

    s.rider.SetActive(true);
    s.source.Play();
    EXPECT_TRUE(s.heard.isPlaying("Player"));

    s.engine.Destroy(s.rider);
    s.frames(1);
    EXPECT_EQ(s.heard.voiceCount(), 0);
    EXPECT_EQ(eng::audio(s.engine).sourceCount(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsTheSceneMusic) {
    eng::Engine e;
    e.log().setEcho(false);
    auto music = AudioClip::tone("menu", 330.0f, 2.0f);
    // The lambda holds its own shared pointer to the clip. The fields can be set after
    // AddComponent because Awake waits until the scene is built.
    e.scenes().addScene("MainMenu", [music](eng::Engine& en) {
        auto& src = en.CreateObject("game_audio").AddComponent<AudioSource>();
        src.clip = music;
        src.loop = true;
        src.playOnAwake = true;
    });
    e.loadNow(0);
    e.step(kFrame);
    auto* heard = eng::audio(e).backendAs<eng::NullAudioBackend>();
    EXPECT_TRUE(heard->isPlaying("game_audio"));
    EXPECT_EQ(heard->playCount("menu"), 1);
}

}  // namespace
