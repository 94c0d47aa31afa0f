/*
 * Checks the generated sound clips against a table of expected names, length ranges and loop
 * flags, then measures level and edges on the samples themselves. A clip comes from scenes::sound
 * for an engine and a name, and the tests rely on getting the same clip back for the same pair.
 * Samples are made only when asked for, so a clip's promised frame count is read before its pcm().
 * The fixture gives each test a fresh engine, which keeps log counts and random numbers separate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "scenes/SoundBank.h"

namespace {

using scenes::SoundBank;

struct Expected {
    std::string name;
    float minSeconds, maxSeconds;
    bool loops;
};

// The order matters: the names are compared with SoundBank::names() as a sequence, so a new sound
// needs its row at the same position.
const std::vector<Expected>& expected() {
    static const std::vector<Expected> all = {
        {"click", 0.02f, 0.15f, false},     {"ride", 1.0f, 4.0f, true},        {"hit", 0.15f, 0.6f, false},
        {"death", 0.8f, 2.5f, false},       {"coin", 0.2f, 0.8f, false},       {"pickup", 0.3f, 1.0f, false},
        {"hurdle", 0.3f, 1.2f, false},      {"music_menu", 8.0f, 16.0f, true}, {"music_shop", 8.0f, 16.0f, true},
        {"music_race", 8.0f, 16.0f, true},
    };
    return all;
}

// Decibels relative to 16-bit full scale: 16384 / 32768 = 0.5 gives about -6.02. The floor of 1e-9
// keeps silence from reaching log10(0).
double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0); }

struct Levels {
    double peak = 0.0, rms = 0.0;
};

Levels levels(eng::AudioClip& c) {
    Levels l;
    double sum = 0.0;
    for (int16_t s : c.pcm()) {
        l.peak = std::max(l.peak, std::abs(double(s)));
        // Summed as double because one full-scale sample adds 2^30, and two of them would overflow
        // an int.
        sum += double(s) * s;
    }
    l.rms = c.pcm().empty() ? 0.0 : std::sqrt(sum / c.pcm().size());
    return l;
}

struct SoundBankTest : ::testing::Test {
    SoundBankTest() { engine.log().setEcho(false); }
    eng::Engine engine;
};

TEST_F(SoundBankTest, EveryClipHasItsLengthLevelAndCleanEdges) {
    std::vector<std::string> listed;
    for (auto n : SoundBank::names()) listed.emplace_back(n);
    std::vector<std::string> names;
    for (const Expected& e : expected()) names.push_back(e.name);
    EXPECT_EQ(listed, names);

    // An edge that jumps by more than this clicks.
    constexpr int kClick = 1000;
    for (const Expected& e : expected()) {
        SCOPED_TRACE(e.name);
        auto clip = scenes::sound(engine, e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, e.name);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, SoundBank::kRate);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        EXPECT_EQ(SoundBank::loops(e.name), e.loops);
        ASSERT_GT(clip->frames(), 1);
        // The length is known before the samples are made, and is theirs.
        EXPECT_FALSE(clip->made());
        const int frames = clip->frames();
        EXPECT_EQ(clip->pcm().size(), static_cast<size_t>(frames));

        const Levels l = levels(*clip);
        // With 1 dB of tolerance the loudest sample may lie between about 14640 and 18420.
        EXPECT_NEAR(dbfs(l.peak), -6.0, 1.0);
        EXPECT_GT(dbfs(l.rms), -35.0) << "too quiet to hear";

        const int first = clip->pcm().front(), last = clip->pcm().back();
        // A loop's last sample is followed by its first, so only their difference matters. A
        // one-shot begins and ends against silence, so each edge must itself be near zero.
        if (e.loops) {
            EXPECT_LE(std::abs(first - last), kClick) << "the loop point clicks";
        } else {
            EXPECT_LE(std::abs(first), kClick) << "starts with a click";
            EXPECT_LE(std::abs(last), kClick) << "ends with a click";
        }
    }
    EXPECT_EQ(engine.log().lines().size(), 0u);
}

TEST_F(SoundBankTest, ClipsAreMadeOncePerEngineAndTheSameEveryTime) {
    eng::Engine other(99);
    other.log().setEcho(false);
    for (auto name : SoundBank::names()) {
        SCOPED_TRACE(std::string(name));
        auto clip = scenes::sound(engine, std::string(name));
        EXPECT_EQ(scenes::sound(engine, std::string(name)), clip) << "made twice";
        auto again = scenes::sound(other, std::string(name));
        // Pointers are compared here and samples below: each engine has its own clip object, with
        // equal content.
        EXPECT_NE(again, clip);
        EXPECT_TRUE(again->pcm() == clip->pcm()) << "not deterministic";
    }
}

TEST_F(SoundBankTest, MakingSoundsLeavesTheRaceRandomAlone) {
    // Both engines are default-constructed, so their random sequences begin alike, and a draw
    // taken inside sound() would shift one against the other.
    eng::Engine untouched;
    for (auto name : SoundBank::names()) scenes::sound(engine, std::string(name));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engine.random().Range(0, 1 << 30), untouched.random().Range(0, 1 << 30));
}

TEST_F(SoundBankTest, UnknownNameGivesSilenceAndOneLogLinePerName) {
    auto missing = scenes::sound(engine, "kazoo");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "kazoo");
    EXPECT_GT(missing->frames(), 0);
    EXPECT_TRUE(std::all_of(missing->pcm().begin(), missing->pcm().end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(scenes::sound(engine, "kazoo"), missing);
    EXPECT_EQ(engine.log().count("kazoo"), 1);

    // Another unknown name adds one line of its own; with the one for "kazoo" that makes two.
    scenes::sound(engine, "");
    EXPECT_EQ(engine.log().lines().size(), 2u);
    EXPECT_FALSE(SoundBank::loops("kazoo"));
}

}  // namespace
