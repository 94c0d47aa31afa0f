/*
 * Feeds a mixer short clips of 16-bit samples and compares the mixed buffer number by number. A
 * test starts voices by index with play, calls mix for a number of frames and then reads the
 * buffer and, in most cases, playing. Buffers are interleaved, so a frame takes as many samples as
 * there are channels. A voice keeps its place between calls to mix, which the test of changes
 * between buffers relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/PcmMixer.h"

using namespace eng;

namespace {

PcmMixer::Samples pcm(std::vector<int16_t> s) { return std::make_shared<const std::vector<int16_t>>(std::move(s)); }

struct VoiceIn {
    std::vector<int16_t> samples;
    bool loop = false;
    float volume = 1.0f;
};

struct Case {
    std::string what;
    int channels;
    std::vector<VoiceIn> voices;
    int frames;
    std::vector<int16_t> heard;
    std::vector<bool> stillPlaying;
};

}  // namespace

TEST(PcmMixer, SumsClampsLoopsAndEndsVoicesAtTheirVolume) {
    // Worked rows: 30000 + 10000 is 40000 and clamps to 32767. In the stereo row the looping voice
    // adds 1 and 2 to each frame, so 10 and -10 become 11 and -8, and the third frame holds the
    // loop alone.
    const std::vector<Case> cases = {
        {"one voice is copied as it is", 1, {{{100, -200, 300}}}, 3, {100, -200, 300}, {false}},
        {"two voices add", 1, {{{100, 200}}, {{1000, -50}}}, 2, {1100, 150}, {false, false}},
        {"the sum clamps at both ends", 1, {{{30000, -30000}}, {{10000, -10000}}}, 2, {32767, -32768}, {false, false}},
        {"volume scales the voice", 1, {{{1000, -1000}, false, 0.5f}, {{8}, false, 0.0f}}, 2, {500, -500}, {false, false}},
        {"a clip that ends leaves silence after it", 1, {{{7, 8}}}, 4, {7, 8, 0, 0}, {false}},
        {"a clip longer than the buffer goes on", 1, {{{1, 2, 3, 4}}}, 2, {1, 2}, {true}},
        {"a looping clip starts again", 1, {{{1, 2}, true}}, 5, {1, 2, 1, 2, 1}, {true}},
        {"stereo frames stay in step", 2, {{{10, -10, 20, -20}}, {{1, 2}, true}}, 3, {11, -8, 21, -18, 1, 2},
         {false, true}},
        {"an empty clip never sounds", 1, {{{}, true}}, 2, {0, 0}, {false}},
    };
    for (const Case& c : cases) {
        PcmMixer mixer(4, c.channels);
        for (size_t i = 0; i < c.voices.size(); ++i)
            mixer.play(static_cast<int>(i), pcm(c.voices[i].samples), c.voices[i].loop, c.voices[i].volume);
        // Filled with 1234 so that a sample mix leaves unwritten shows up, and so does adding to
        // the old contents instead of replacing them.
        std::vector<int16_t> out(static_cast<size_t>(c.frames * c.channels), 1234);
        mixer.mix(out.data(), c.frames);
        EXPECT_EQ(out, c.heard) << c.what;
        for (size_t i = 0; i < c.stillPlaying.size(); ++i)
            EXPECT_EQ(mixer.playing(static_cast<int>(i)), c.stillPlaying[i]) << c.what << ", voice " << i;
    }
}

TEST(PcmMixer, ChangesBetweenBuffersTakeEffectInTheNext) {
    PcmMixer mixer(2, 1);
    mixer.play(0, pcm({100, 100, 100}), true, 1.0f);
    std::vector<int16_t> out(4);
    mixer.mix(out.data(), 2);
    mixer.setVolume(0, 0.25f);
    mixer.setLoop(0, false);  // finishes the round it is in
    // Two of the three samples went into the first buffer, so one is left: 100 * 0.25 = 25, then
    // silence.
    mixer.mix(out.data(), 4);
    EXPECT_EQ(out, (std::vector<int16_t>{25, 0, 0, 0}));
    EXPECT_FALSE(mixer.playing(0));

    mixer.play(1, pcm({5, 5, 5}), false, 1.0f);
    mixer.play(1, pcm({9, 9, 9}), false, 1.0f);  // replaces, from the beginning
    mixer.stop(0);
    mixer.mix(out.data(), 2);
    EXPECT_EQ(out[0], 9);
    mixer.stop(1);
    EXPECT_FALSE(mixer.playing(1));
    mixer.mix(out.data(), 2);
    EXPECT_EQ(out[0], 0) << "a stopped voice falls silent";
    mixer.play(7, pcm({1}), false, 1.0f);  // no such voice: ignored
    EXPECT_FALSE(mixer.playing(7));
}

TEST(PcmMixer, BuffersLargerThanItsBlockMixWhole) {
    PcmMixer mixer(1, 2);
    std::vector<int16_t> clip(5000);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<int16_t>(i % 1000);
    mixer.play(0, pcm(clip), false, 1.0f);
    // The clip's 5000 stereo samples are 2500 frames. Asking for 3000 gives 6000 samples, of which
    // the last 1000 must be overwritten with silence.
    std::vector<int16_t> out(6000, 1);
    mixer.mix(out.data(), 3000);
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 5000, out.end(), [](int16_t s) { return s == 0; }));
}
