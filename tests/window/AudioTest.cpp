/*
 * Plays clips through the real SDL audio backend and checks how many voices sound, how loud they
 * are and what reaches the device. The Mixer helper picks an SDL driver through the environment,
 * builds an engine with an audio system on that backend, and puts the environment back afterwards.
 * Tests open the backend first, then play through AudioSource components and ask the backend for
 * the result. Playback runs in real time, so tests that wait for a clip to end poll with a limit
 * on the number of rounds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlAudioBackend.h"
#include "platform/engine/Engine.h"

using namespace eng;

namespace {

// The mixer on SDL's dummy driver: it mixes in real time into nothing, so what plays can be asked.
struct Mixer {
    explicit Mixer(const char* driver = "dummy") {
        // The value is copied at once because setenv may invalidate the pointer from getenv.
        // hadOld tells an unset variable from one that is set but empty.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved = old ? old : "";
        hadOld = old != nullptr;
        // SDL reads the driver name when audio is initialised, so it has to be in place before
        // open().
        setenv("SDL_AUDIODRIVER", driver, 1);
        engine.log().setEcho(false);
        system = &engine.addService(std::make_unique<AudioSystem>(std::make_unique<SdlAudioBackend>(engine.log())));
        backend = system->backendAs<SdlAudioBackend>();
    }
    // The environment belongs to the whole process; without this, later tests would inherit the
    // driver chosen here.
    ~Mixer() {
        if (hadOld) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource& source(const char* name, std::shared_ptr<AudioClip> clip) {
        auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frame() { engine.step(1.0 / 30.0); }

    std::string saved;
    bool hadOld = false;
    // Owns the audio system, which owns the backend. The two pointers below are valid only while
    // this engine lives.
    Engine engine;
    AudioSystem* system = nullptr;
    SdlAudioBackend* backend = nullptr;
};

}  // namespace

TEST(SdlAudio, SourcesPlayStopAndMixAtTheirVolumeTimesTheListeners) {
    Mixer m;
    ASSERT_TRUE(m.backend->open()) << m.engine.log().lines().back();
    AudioSource& music = m.source("Music", AudioClip::tone("music", 220.0f, 2.0f));
    music.loop = true;
    music.volume = 0.5f;
    music.Play();
    m.frame();
    EXPECT_EQ(m.backend->voiceCount(), 1);
    // Full volume is 128 in the mixer, so 0.5 gives 64. The listener's 0.5 then halves it to 32,
    // and raising the source to 1.0 brings it back to 64.
    EXPECT_EQ(m.backend->mainVolume(music), 64);

    m.system->setListenerVolume(0.5f);
    // The listener's volume applies without a frame in between, while the source's volume field is
    // picked up by the next frame.
    EXPECT_EQ(m.backend->mainVolume(music), 32);
    music.volume = 1.0f;
    m.frame();
    EXPECT_EQ(m.backend->mainVolume(music), 64) << "a changed source volume reaches the mixer";

    AudioSource& hit = m.source("Hit", AudioClip::tone("beep", 880.0f, 1.0f));
    hit.PlayOneShot(hit.clip, 0.5f);
    hit.PlayOneShot(hit.clip, 0.5f);
    EXPECT_EQ(m.backend->voiceCount(), 3) << "one-shots mix over each other";
    EXPECT_EQ(m.backend->mainVolume(hit), -1) << "one-shots are not the source's own clip";

    music.Stop();
    // -1 means that the source's own clip has no voice; the two one-shots go on.
    EXPECT_EQ(m.backend->mainVolume(music), -1);
    EXPECT_EQ(m.backend->voiceCount(), 2);
    hit.setEnabled(false);
    EXPECT_EQ(m.backend->voiceCount(), 0) << "a source switched off falls silent at once";
}

TEST(SdlAudio, PlayRestartsAndAClipThatEndsFreesItsChannel) {
    Mixer m;
    ASSERT_TRUE(m.backend->open());
    AudioSource& click = m.source("Click", AudioClip::tone("click", 1000.0f, 0.05f));
    click.Play();
    click.Play();
    EXPECT_EQ(m.backend->voiceCount(), 1) << "playing again restarts, it does not double";
    // The clip lasts 50 ms, but the limit is 100 rounds of 20 ms, so a slow machine has two
    // seconds and a stuck voice still ends the test.
    for (int i = 0; i < 100 && m.backend->voiceCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m.frame();
    }
    EXPECT_EQ(m.backend->voiceCount(), 0);
    EXPECT_FALSE(click.isPlaying());
}

TEST(SdlAudio, ClipsOfDifferentRatesAndChannelsAreConvertedOnce) {
    Mixer m;
    ASSERT_TRUE(m.backend->open());
    auto stereo = AudioClip::fromSamples("stereo", 11025, 2, std::vector<int16_t>(11025 * 2, 1000));
    ASSERT_TRUE(stereo);
    AudioSource& a = m.source("A", stereo);
    AudioSource& b = m.source("B", stereo);
    a.Play();
    b.Play();
    // Two voices share one clip object, so they also share its single converted copy.
    EXPECT_EQ(m.backend->voiceCount(), 2);
    EXPECT_EQ(m.backend->convertedClips(), 1);
}

TEST(SdlAudio, WithoutASoundDeviceTheGameRunsSilent) {
    Mixer m("no-such-driver");
    EXPECT_FALSE(m.backend->open());
    EXPECT_EQ(m.engine.log().count("no sound device"), 1);
    AudioSource& s = m.source("Music", AudioClip::tone("music", 220.0f, 1.0f));
    s.Play();
    s.PlayOneShot(s.clip);
    m.frame();
    EXPECT_EQ(m.backend->voiceCount(), 0);
    EXPECT_EQ(m.engine.log().count("no sound device"), 1) << "said once, not per sound";
}

TEST(SdlAudio, WhatPlaysReachesTheDeviceOnBothChannelsAtItsVolume) {
    // SDL's disk driver writes what the device is given to a file, as fast as the test lets it.
    const auto file = std::filesystem::temp_directory_path() / ("bikerace-disk-" + std::to_string(getpid()) + ".raw");
    // Both variables must be set before the device opens, since the driver reads them then.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    // At 22050 frames a second this is 0.1 s of sound.
    constexpr int kFrames = 2205;
    {
        // The inner scope destroys the mixer before the file is read, so the device is closed and
        // its output written out.
        Mixer m("disk");
        ASSERT_TRUE(m.backend->open()) << m.engine.log().lines().back();
        AudioSource& s = m.source("Beep", AudioClip::fromSamples("beep", 22050, 1, std::vector<int16_t>(kFrames, 20000)));
        s.volume = 0.5f;
        s.Play();
        for (int i = 0; i < 200 && m.backend->voiceCount() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(m.backend->voiceCount(), 0);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // Two bytes make one signed 16-bit sample, left and right in turn; memcpy avoids reading them
    // through a misaligned pointer.
    std::vector<int16_t> heard(bytes.size() / 2);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
    int atHalf = 0, louder = 0;
    for (int16_t v : heard) {
        // 20000 at volume 0.5 should arrive as 10000, with 20 allowed for rounding. Silence around
        // the clip counts in neither total.
        atHalf += std::abs(v - 10000) <= 20;
        louder += v > 10020;
    }
    // 2 x 2205 = 4410 samples. The exact count also needs the output to run at the clip's own
    // rate, as resampling would change the number of frames.
    EXPECT_EQ(atHalf, 2 * kFrames) << "each frame on the left and the right, at half the clip's level";
    EXPECT_EQ(louder, 0);
}
