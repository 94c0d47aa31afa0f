/*
 * Checks the two sources of an AudioClip: WAV files and sound made in code. Files are put together
 * byte by byte from a WavLayout, written to a temporary folder and read back, so a test can spoil
 * one field and look for the matching log message. Clips made in code are checked for frame count,
 * sample range and, for recipes, when the samples are made and made again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;

// RIFF files store numbers with the low byte first: 0x1234 is written as 34 12. The bytes are
// written one at a time, so the result does not depend on the machine's own byte order.
void put16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
void put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}

// The defaults describe a valid mono file, so a test changes just the field it is about. The
// samples include both ends of the 16-bit range, which would show a lost sign or a clipped value.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 5};
    bool extraChunk = false;     // a LIST chunk of odd size before the data
    int64_t dataSizeDelta = 0;   // a data size that lies about the bytes that follow
};

// Without the extra chunk, RIFF, its size and WAVE fill bytes 0 to 11, the fmt chunk bytes 12 to
// 35, and the data chunk starts at 36. The damaged files further down are cut at offsets that rely
// on this layout.
std::string wav(const WavLayout& s) {
    std::string fmt;
    put16(fmt, s.format);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Bytes per second: 22050 x 1 x 16 / 8 = 44100 for the defaults. The next field is the size of
    // one frame, here 2 bytes.
    put32(fmt, s.rate * s.channels * s.bits / 8);
    put16(fmt, uint16_t(s.channels * s.bits / 8));
    put16(fmt, s.bits);
    std::string body = "WAVEfmt ";
    put32(body, uint32_t(fmt.size()));
    body += fmt;
    if (s.extraChunk) {
        body += "LIST";
        // Chunks start at even offsets, and the stated size of 3 leaves out the pad byte. A reader
        // that skips just 3 bytes would look for the data chunk one byte too early.
        put32(body, 3);
        body += "abc";
        body.push_back('\0');  // pad byte
    }
    body += "data";
    // Computed as a signed number so that the delta may go either way. Six samples take 12 bytes;
    // a delta of 400 makes the file claim 412.
    put32(body, uint32_t(int64_t(s.samples.size() * 2) + s.dataSizeDelta));
    for (int16_t v : s.samples) put16(body, uint16_t(v));
    std::string out = "RIFF";
    // The RIFF size counts what follows this field, from the WAVE mark to the last sample, and so
    // leaves out the first 8 bytes.
    put32(out, uint32_t(body.size()));
    return out + body;
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("bikerace_wav_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir;
    eng::Log log;
};

TEST_F(WavFiles, ReadsMonoAndStereoPcm16) {
    WavLayout mono;
    mono.extraChunk = true;
    auto clip = AudioClip::fromWav(write("hitSound.wav", wav(mono)), log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "hitSound");
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->samples, mono.samples);

    WavLayout stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.samples = {1, -1, 2, -2, 3, -3, 4, -4};
    clip = AudioClip::fromWav(write("music.wav", wav(stereo)), log);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 2);
    // A frame is one sample per channel, so 8 stereo samples are 4 frames, and the length follows
    // from frames, not samples.
    EXPECT_EQ(clip->frames(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 44100.0f);
    EXPECT_EQ(clip->samples, stereo.samples);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WavFiles, ADamagedFileGivesNoClipAndSaysWhy) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* why;
    };
    WavLayout eightBit;
    eightBit.bits = 8;
    WavLayout compressed;
    compressed.format = 3;
    WavLayout surround;
    surround.channels = 6;
    WavLayout cutShort;
    cutShort.dataSizeDelta = 400;
    // Cut to 30 bytes, the file ends inside its fmt chunk, which claims 16 bytes from offset 20.
    // Cut to 36, that chunk is whole but no data chunk follows, which is a different message.
    std::string good = wav(WavLayout{});
    const std::vector<Case> cases = {
        {"text.wav", "this is not a sound", "not a RIFF/WAVE file"},
        {"empty.wav", "", "not a RIFF/WAVE file"},
        {"eight.wav", wav(eightBit), "8-bit"},
        {"float.wav", wav(compressed), "not plain PCM"},
        {"surround.wav", wav(surround), "6 channels"},
        {"cut.wav", wav(cutShort), "cut short"},
        {"headerOnly.wav", good.substr(0, 30), "runs past the end"},
        {"noData.wav", good.substr(0, 36), "no sound data"},
    };
    for (const Case& c : cases) {
        // Cleared for each file, so that exactly one line, naming both the path and the reason, is
        // expected from each.
        log.clear();
        const fs::path p = write(c.file, c.bytes);
        EXPECT_EQ(AudioClip::fromWav(p, log), nullptr) << c.file;
        ASSERT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_NE(log.lines()[0].find(p.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << log.lines()[0];
    }
    log.clear();
    EXPECT_EQ(AudioClip::fromWav(dir / "absent.wav", log), nullptr);
    EXPECT_TRUE(log.contains("cannot be read"));
}

TEST(AudioClip, ToneHasItsLengthAndStaysInRange) {
    // 0.25 s at 8000 samples a second is 2000 frames. The amplitude of 2 is beyond full scale on
    // purpose, to show that peaks are held at 32767 and do not wrap to negative values.
    auto t = AudioClip::tone("click", 1000.0f, 0.25f, 2.0f, 8000);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->frames(), 2000);
    EXPECT_FLOAT_EQ(t->length(), 0.25f);
    EXPECT_EQ(t->samples.back(), 0) << "fades out without a click";
    EXPECT_EQ(*std::max_element(t->samples.begin(), t->samples.end()), 32767) << "amplitude clamped to full scale";
    // A negative length gives an empty clip, not a null one, whereas a channel count of 3 is
    // refused with null.
    EXPECT_EQ(AudioClip::tone("none", 440.0f, -1.0f)->frames(), 0);
    EXPECT_EQ(AudioClip::fromSamples("bad", 22050, 3, {1, 2, 3}), nullptr);
}

}  // namespace

// A clip given by its recipe has its length at once and its samples only when asked, always as many
// as it said; let go, they are made again the same.
TEST(AudioClip, FromARecipeIsMadeOnFirstNeedAtTheLengthItSaid) {
    // Counts how often the recipe runs, which shows when the samples are really made.
    int runs = 0;
    auto clip = AudioClip::fromRecipe("tune", 8000, 2, 4, [&runs] {
        ++runs;
        return std::vector<int16_t>{1, -1, 2, -2, 3, -3};  // short of the 4 frames it says
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 4);
    // 4 frames at 8000 a second are 0.0005 s, known from the stated count while the recipe has not
    // run yet.
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(runs, 0);
    // The recipe returns 6 samples where 4 stereo frames need 8, so two zeros are added to keep
    // the clip as long as it said.
    const std::vector<int16_t> want{1, -1, 2, -2, 3, -3, 0, 0};
    EXPECT_EQ(clip->pcm(), want);
    clip->pcm();
    EXPECT_EQ(runs, 1);
    // Drops the samples but not the stated length; the next pcm call runs the recipe a second time
    // and pads its result the same way.
    clip->release();
    EXPECT_EQ(clip->frames(), 4);
    EXPECT_EQ(clip->pcm(), want);
    EXPECT_EQ(runs, 2);

    EXPECT_EQ(AudioClip::fromRecipe("bad", 8000, 3, 4, [] { return std::vector<int16_t>{}; }), nullptr);
    EXPECT_EQ(AudioClip::fromRecipe("none", 8000, 1, 4, nullptr), nullptr);
}
