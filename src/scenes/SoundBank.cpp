#include "scenes/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace scenes {

namespace {

constexpr int kRate = SoundBank::kRate;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Lengths of the loops: the riding sound's, and the beat of each music loop.
constexpr double kRideLoop = 1.6;
constexpr double kMenuBeat = 0.75, kShopBeat = 0.6, kRaceBeat = 0.4;

float midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

// Cheap noise for drums, tyres and crashes; each clip seeds its own, so clips never depend on
// each other or on the order they were made in.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) * (2.0f / 4294967295.0f) - 1.0f;
    }

private:
    uint32_t s_;
};

// One period of a waveform, kept to a few harmonics so that notes stay clean at 22 kHz.
constexpr int kTableSize = 2048;
using Table = std::array<float, kTableSize + 1>;

Table harmonics(std::initializer_list<float> amps, const Table& sine) {
    Table t{};
    for (int i = 0; i < kTableSize; ++i) {
        int k = 1;
        for (float a : amps) t[i] += a * sine[(static_cast<size_t>(k++) * i) % kTableSize];
    }
    float peak = 0.0f;
    for (int i = 0; i < kTableSize; ++i) peak = std::max(peak, std::abs(t[i]));
    for (int i = 0; i < kTableSize; ++i) t[i] /= peak;
    t[kTableSize] = t[0];
    return t;
}

struct Waves {
    Table sine, soft, saw, square, bright;
    Waves() {
        for (int i = 0; i <= kTableSize; ++i) sine[i] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
        soft = harmonics({1.0f, 0.25f, 0.1f, 0.05f}, sine);
        saw = harmonics({1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f, 0.09f}, sine);
        square = harmonics({1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.12f}, sine);
        bright = harmonics({1.0f, 0.45f, 0.25f, 0.12f}, sine);
    }
};

// The phase is a 32-bit fraction of a period: the top 11 bits pick the table entry, the rest
// interpolate, and it wraps round by itself.
constexpr int kFractionBits = 32 - 11;
static_assert(kTableSize == 1 << 11);

float lookup(const Table& w, uint32_t phase) {
    const uint32_t k = phase >> kFractionBits;
    const float f = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    return w[k] + f * (w[k + 1] - w[k]);
}

uint32_t phaseStep(float hz) { return static_cast<uint32_t>(static_cast<double>(hz) / kRate * 4294967296.0); }

float lowpassCoefficient(float hz) { return 1.0f - std::exp(-kTwoPi * hz / kRate); }

// A note: attack, a hold that may die away, a release; the pitch may glide from hz to bendTo (a
// chord glides as a whole, by that interval).
struct Tone {
    float hz = 440.0f;
    float seconds = 0.1f;  // attack and hold, before the release
    float amp = 0.2f;
    const Table* wave = nullptr;
    float attack = 0.005f;
    float release = 0.05f;
    float decay = 0.0f;  // per second, while held
    float bendTo = 0.0f;
    float bendSeconds = 0.0f;
};

// A burst of filtered noise.
struct Burst {
    float seconds = 0.05f;
    float amp = 0.2f;
    float decay = 0.0f;     // per second
    float highpass = 0.0f;  // Hz; 0: none
    float lowpass = 0.0f;   // Hz; 0: none
    float attack = 0.001f;
};

// Mixing buffer. A looping track wraps the tail of a sound that runs past its end round to its
// start, so the loop plays on without a seam.
class Track {
public:
    Track(double seconds, bool loop) : s_(static_cast<size_t>(std::lround(seconds * kRate))), loop_(loop) {}

    std::vector<float>& samples() { return s_; }

    void tone(double at, const Tone& t) { play(at, t, {t.hz}); }
    // Several notes under one envelope: cheaper than a tone each.
    void chord(double at, const Tone& t, std::initializer_list<float> hz) { play(at, t, hz); }

    void noise(double at, const Burst& b, Noise& rng) {
        const int frames = std::max(1, static_cast<int>(b.seconds * kRate));
        const float attackStep = 1.0f / std::max(1.0f, b.attack * kRate);
        const float tailStep = 1.0f / static_cast<float>(std::max(1, frames / 8));
        const float fall = std::exp(-b.decay / kRate);
        const float lo = b.lowpass > 0.0f ? lowpassCoefficient(b.lowpass) : 1.0f;
        const float hi = b.highpass > 0.0f ? lowpassCoefficient(b.highpass) : 0.0f;
        std::vector<float>& v = voice_;
        v.resize(static_cast<size_t>(frames));
        float level = b.amp, low = 0.0f, under = 0.0f;
        for (int i = 0; i < frames; ++i, level *= fall) {
            low += lo * (rng.next() - low);
            under += hi * (low - under);
            float g = level * std::min(1.0f, static_cast<float>(i) * attackStep);
            g *= std::min(1.0f, static_cast<float>(frames - 1 - i) * tailStep);
            v[i] = g * (low - under);
        }
        mix(at, v);
    }

private:
    void play(double at, const Tone& t, std::initializer_list<float> notes) {
        const int held = std::max(1, static_cast<int>(t.seconds * kRate));
        const int release = std::max(kRate / 500, static_cast<int>(t.release * kRate));
        const int frames = held + release;
        std::vector<float>& v = voice_;
        v.assign(static_cast<size_t>(frames), 0.0f);

        const int bendFrames = t.bendTo > 0.0f ? std::min(frames, static_cast<int>(t.bendSeconds * kRate)) : 0;
        for (float hz : notes) {
            const float bend = bendFrames > 0 ? std::pow(t.bendTo / t.hz, 1.0f / static_cast<float>(bendFrames)) : 1.0f;
            uint32_t phase = 0, step = phaseStep(hz);
            for (int i = 0; i < bendFrames; ++i, phase += step) {
                v[i] += lookup(*t.wave, phase);
                step = phaseStep(hz *= bend);
            }
            for (int i = bendFrames; i < frames; ++i, phase += step) v[i] += lookup(*t.wave, phase);
        }

        const int attack = std::clamp(static_cast<int>(t.attack * kRate), 1, held);
        const float fall = std::exp(-t.decay / kRate);
        float level = t.amp;
        for (int i = 0; i < attack; ++i, level *= fall) v[i] *= level * static_cast<float>(i) / attack;
        for (int i = attack; i < held; ++i, level *= fall) v[i] *= level;
        const float releaseStep = 1.0f / static_cast<float>(release);
        for (int i = 0; i < release; ++i) {
            const float left = 1.0f - static_cast<float>(i) * releaseStep;
            v[held + i] *= level * left * left;
        }
        mix(at, v);
    }

    // Adds a sound starting at `at` seconds; a loop wraps its tail round, a one-shot cuts it.
    void mix(double at, const std::vector<float>& v) {
        const size_t size = s_.size();
        if (size == 0) return;
        size_t j = static_cast<size_t>(std::max(0L, std::lround(at * kRate)));
        if (j >= size) {
            if (!loop_) return;
            j %= size;
        }
        for (size_t i = 0; i < v.size();) {
            const size_t n = std::min(v.size() - i, size - j);
            for (size_t k = 0; k < n; ++k) s_[j + k] += v[i + k];
            i += n;
            j += n;
            if (j == size) {
                if (!loop_) return;
                j = 0;
            }
        }
    }

    std::vector<float> s_;
    std::vector<float> voice_;  // the sound being made, before it is mixed in
    bool loop_;
};

// Low-pass over a loop: a first pass settles the filter on the loop's end so that the second,
// kept pass starts exactly where the loop leaves off.
void lowpassLoop(std::vector<float>& s, float hz) {
    const float a = lowpassCoefficient(hz);
    float y = 0.0f;
    for (float x : s) y += a * (x - y);
    for (float& x : s) x = (y += a * (x - y));
}

std::vector<int16_t> finish(Track& track) {
    std::vector<float>& s = track.samples();
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0.0f ? SoundBank::kPeak / peak : 0.0f;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float v = std::clamp(s[i] * scale * 32767.0f, -32767.0f, 32767.0f);
        out[i] = static_cast<int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);
    }
    return out;
}

// Drums of the music loops.
void kick(Track& t, const Waves& w, double at, float amp) {
    t.tone(at, {.hz = 140.0f, .seconds = 0.12f, .amp = amp, .wave = &w.sine, .attack = 0.002f, .release = 0.12f,
                .decay = 8.0f, .bendTo = 45.0f, .bendSeconds = 0.06f});
}
void snare(Track& t, const Waves& w, Noise& n, double at, float amp) {
    t.noise(at, {.seconds = 0.18f, .amp = amp, .decay = 18.0f, .highpass = 900.0f, .lowpass = 7000.0f}, n);
    t.tone(at, {.hz = 190.0f, .seconds = 0.05f, .amp = amp * 0.5f, .wave = &w.sine, .attack = 0.001f,
                .release = 0.05f, .decay = 20.0f});
}
void hat(Track& t, Noise& n, double at, float amp, float seconds = 0.05f) {
    t.noise(at, {.seconds = seconds, .amp = amp, .decay = 60.0f, .highpass = 6000.0f}, n);
}

std::vector<int16_t> makeClick(double seconds) {
    Waves w;
    Noise n(11);
    Track t(seconds, false);
    t.tone(0.0, {.hz = 1800.0f, .seconds = 0.02f, .amp = 0.6f, .wave = &w.sine, .attack = 0.0005f,
                 .release = 0.02f, .decay = 150.0f});
    t.noise(0.0, {.seconds = 0.012f, .amp = 0.3f, .decay = 300.0f, .highpass = 3000.0f, .attack = 0.0003f}, n);
    return finish(t);
}

// Tyre roll, chain ticks and four pedal strokes; every layer repeats a whole number of times in
// the loop so that it wraps without a seam.
std::vector<int16_t> makeRide(double seconds) {
    constexpr double kLoop = kRideLoop;
    constexpr int kStrokes = 4, kTicks = 64;
    Waves w;
    Noise n(23);
    Track t(seconds, true);
    auto& s = t.samples();
    for (float& v : s) v = n.next();
    lowpassLoop(s, 260.0f);
    lowpassLoop(s, 260.0f);
    std::vector<float> sub = s;  // the rumble below the tyre's hum only muddies small speakers
    lowpassLoop(sub, 50.0f);
    for (size_t i = 0; i < s.size(); ++i) s[i] -= sub[i];
    // Phases that turn a whole number of times in the loop: pedal strokes and the tyre's hum.
    const auto turns = [&](double times) {
        return static_cast<uint32_t>(std::llround(times * 4294967296.0 / static_cast<double>(s.size())));
    };
    const uint32_t strokeStep = turns(kStrokes), humStep = turns(176.0);
    uint32_t strokePhase = 1u << 30, humPhase = 0;  // the stroke starts at its loudest (a cosine)
    for (float& v : s) {
        const float stroke = 0.5f + 0.5f * lookup(w.sine, strokePhase);  // loudest at each push
        const float hum = 0.5f * lookup(w.sine, humPhase) + 0.2f * lookup(w.sine, humPhase * 2);
        v = (2.0f * v + 0.1f * hum) * (0.35f + 0.65f * stroke);
        strokePhase += strokeStep;
        humPhase += humStep;
    }
    for (int k = 0; k < kTicks; ++k) {
        const double at = kLoop * k / kTicks;
        const float push = 0.5f + 0.5f * std::cos(kTwoPi * kStrokes * static_cast<float>(at / kLoop));
        const float amp = 0.12f + 0.12f * push + 0.03f * n.next();
        t.noise(at, {.seconds = 0.006f, .amp = amp, .decay = 500.0f, .highpass = 2500.0f, .attack = 0.0005f}, n);
    }
    for (int k = 0; k < kStrokes; ++k)
        t.tone(kLoop * k / kStrokes, {.hz = 90.0f, .seconds = 0.05f, .amp = 0.12f, .wave = &w.soft, .attack = 0.01f,
                                      .release = 0.08f, .decay = 10.0f, .bendTo = 60.0f, .bendSeconds = 0.1f});
    return finish(t);
}

std::vector<int16_t> makeHit(double seconds) {
    Waves w;
    Noise n(37);
    Track t(seconds, false);
    t.tone(0.0, {.hz = 110.0f, .seconds = 0.1f, .amp = 0.8f, .wave = &w.sine, .attack = 0.002f, .release = 0.15f,
                 .decay = 12.0f, .bendTo = 45.0f, .bendSeconds = 0.08f});
    t.noise(0.0, {.seconds = 0.12f, .amp = 0.6f, .decay = 30.0f, .lowpass = 900.0f}, n);
    for (double at : {0.03, 0.07, 0.12})
        t.tone(at, {.hz = 2300.0f, .seconds = 0.01f, .amp = 0.06f, .wave = &w.bright, .attack = 0.0005f,
                    .release = 0.03f, .decay = 80.0f});
    return finish(t);
}

// Impact, the frame ringing as it bounces, then a scrape along the road.
std::vector<int16_t> makeDeath(double seconds) {
    Waves w;
    Noise n(41);
    Track t(seconds, false);
    t.noise(0.0, {.seconds = 0.3f, .amp = 0.8f, .decay = 12.0f, .lowpass = 1500.0f}, n);
    t.tone(0.0, {.hz = 120.0f, .seconds = 0.15f, .amp = 0.9f, .wave = &w.sine, .attack = 0.002f, .release = 0.2f,
                 .decay = 8.0f, .bendTo = 38.0f, .bendSeconds = 0.12f});
    const double bounces[] = {0.02, 0.28, 0.5, 0.63};
    float amp = 0.5f;
    for (double at : bounces) {
        for (float partial : {1.0f, 2.32f, 4.25f, 6.63f})
            t.tone(at, {.hz = 520.0f * partial, .seconds = 0.05f, .amp = amp / partial, .wave = &w.sine,
                        .attack = 0.001f, .release = 0.3f, .decay = 6.0f + 3.0f * partial});
        if (at > 0.1) t.tone(at, {.hz = 90.0f, .seconds = 0.05f, .amp = amp * 1.5f, .wave = &w.sine, .release = 0.1f,
                                  .decay = 15.0f, .bendTo = 50.0f, .bendSeconds = 0.05f});
        amp *= 0.7f;
    }
    for (int k = 0; k < 20; ++k) {
        const float x = static_cast<float>(k) / 20.0f;
        t.noise(0.22 + 0.055 * k, {.seconds = 0.09f, .amp = 0.25f * (1.0f - x) * (0.7f + 0.3f * n.next()),
                                 .highpass = 600.0f, .lowpass = 3000.0f, .attack = 0.02f}, n);
    }
    return finish(t);
}

std::vector<int16_t> makeCoin(double seconds) {
    Waves w;
    Track t(seconds, false);
    t.tone(0.0, {.hz = midi(83), .seconds = 0.07f, .amp = 0.5f, .wave = &w.bright, .attack = 0.002f,
                 .release = 0.04f, .decay = 4.0f});
    t.tone(0.07, {.hz = midi(88), .seconds = 0.2f, .amp = 0.5f, .wave = &w.bright, .attack = 0.002f,
                  .release = 0.2f, .decay = 6.0f});
    return finish(t);
}

std::vector<int16_t> makePickup(double seconds) {
    Waves w;
    Track t(seconds, false);
    t.tone(0.0, {.hz = 330.0f, .seconds = 0.45f, .amp = 0.4f, .wave = &w.square, .attack = 0.01f, .release = 0.09f,
                 .bendTo = 1320.0f, .bendSeconds = 0.45f});
    t.tone(0.0, {.hz = 495.0f, .seconds = 0.45f, .amp = 0.15f, .wave = &w.sine, .attack = 0.01f, .release = 0.09f,
                 .bendTo = 1980.0f, .bendSeconds = 0.45f});
    return finish(t);
}

// Two blasts of a two-tone horn.
std::vector<int16_t> makeHurdle(double seconds) {
    Waves w;
    Track t(seconds, false);
    for (double at : {0.0, 0.32})
        t.chord(at, {.seconds = 0.24f, .amp = 0.3f, .wave = &w.saw, .attack = 0.012f, .release = 0.04f},
                {370.0f, 466.0f});
    lowpassLoop(t.samples(), 3000.0f);  // both ends are silent, so this is a plain low-pass here
    return finish(t);
}

// A slow loop of four seventh chords: soft pads, a bass note on beats one and three, a bell
// arpeggio with an echo, and a shaker.
std::vector<int16_t> makeMenuMusic(double seconds) {
    constexpr double kBeat = kMenuBeat;
    struct Chord { int bass; std::array<int, 4> notes; };
    constexpr Chord kChords[] = {{48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}},
                                 {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 64}}};
    constexpr int kArp[] = {0, 2, 3, -1, 2, 1, 3, -1};
    Waves w;
    Noise n(53);
    Track t(seconds, true), bells(seconds, true);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = kChords[bar];
        const double t0 = 4 * kBeat * bar;
        t.chord(t0, {.seconds = 2.8f, .amp = 0.07f, .wave = &w.soft, .attack = 0.8f, .release = 1.2f},
                {midi(c.notes[0]), midi(c.notes[1]), midi(c.notes[2]), midi(c.notes[3])});
        t.tone(t0, {.hz = midi(c.bass), .seconds = 1.2f, .amp = 0.3f, .wave = &w.soft, .attack = 0.01f,
                    .release = 0.3f, .decay = 1.0f});
        t.tone(t0 + 2 * kBeat, {.hz = midi(c.bass + 7), .seconds = 1.2f, .amp = 0.22f, .wave = &w.soft,
                                .attack = 0.01f, .release = 0.3f, .decay = 1.0f});
        for (int e = 0; e < 8; ++e) {
            hat(t, n, t0 + e * kBeat / 2, e % 2 ? 0.02f : 0.03f, 0.06f);
            if (kArp[e] >= 0)
                bells.tone(t0 + e * kBeat / 2, {.hz = midi(c.notes[kArp[e]] + 12), .seconds = 0.5f, .amp = 0.09f,
                                                .wave = &w.bright, .attack = 0.003f, .release = 0.3f, .decay = 3.0f});
        }
    }
    auto& mix = t.samples();
    const auto& b = bells.samples();
    const size_t echo = static_cast<size_t>(0.75 * kBeat * kRate), size = b.size();
    for (size_t i = 0, one = size - echo, two = size - 2 * echo; i < size; ++i) {
        mix[i] += b[i] + 0.35f * b[one] + 0.15f * b[two];
        if (++one == size) one = 0;
        if (++two == size) two = 0;
    }
    return finish(t);
}

// Oom-pah bass, off-beat chord stabs and a swung pentatonic tune.
std::vector<int16_t> makeShopMusic(double seconds) {
    constexpr double kBeat = kShopBeat, kSwing = 0.08 * kBeat;
    struct Chord { int bass; std::array<int, 3> notes; };
    constexpr Chord kChords[] = {{41, {65, 69, 72}}, {38, {62, 65, 69}}, {43, {62, 67, 70}}, {48, {64, 67, 72}}};
    constexpr int kTune[32] = {72, -1, 69, 72, 74, 72, 69, -1, 69, -1, 65, 69, 72, -1, 69, 67,
                               67, -1, 70, 74, 72, 70, 67, -1, 64, 67, 72, -1, 70, 67, 64, 67};
    Waves w;
    Noise n(67);
    Track t(seconds, true);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = kChords[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const double on = kBeat * (4 * bar + beat), off = on + kBeat / 2 + kSwing;
            t.tone(on, {.hz = midi(c.bass + (beat % 2 ? 7 : 0)), .seconds = 0.25f, .amp = 0.3f, .wave = &w.soft,
                        .release = 0.05f, .decay = 3.0f});
            t.chord(off, {.seconds = 0.07f, .amp = 0.05f, .wave = &w.square, .release = 0.05f},
                    {midi(c.notes[0]), midi(c.notes[1]), midi(c.notes[2])});
            if (beat % 2 == 0) kick(t, w, on, 0.3f);
            else snare(t, w, n, on, 0.15f);
            hat(t, n, off, 0.05f);
            for (int half = 0; half < 2; ++half) {
                const int note = kTune[8 * bar + 2 * beat + half];
                if (note >= 0)
                    t.tone(half ? off : on, {.hz = midi(note), .seconds = 0.12f, .amp = 0.16f, .wave = &w.bright,
                                             .attack = 0.003f, .release = 0.12f, .decay = 5.0f});
            }
        }
    }
    return finish(t);
}

// Eighth-note saw bass, power-chord stabs, a pentatonic riff and four-on-the-floor drums.
std::vector<int16_t> makeRaceMusic(double seconds) {
    constexpr double kBeat = kRaceBeat;
    constexpr int kRoots[8] = {45, 45, 41, 41, 48, 48, 43, 43};
    constexpr int kRiffs[2][16] = {{69, -1, 72, 74, 76, -1, 74, 72, 69, -1, 67, 69, 72, -1, -1, -1},
                                   {72, -1, 69, 72, 74, -1, 72, 69, 67, -1, 69, 72, 74, 76, 74, -1}};
    Waves w;
    Noise n(79);
    Track t(seconds, true);
    for (int bar = 0; bar < 8; ++bar) {
        const int root = kRoots[bar];
        const double t0 = 4 * kBeat * bar;
        for (int e = 0; e < 8; ++e) {
            const double at = t0 + e * kBeat / 2;
            t.tone(at, {.hz = midi(root + (e % 4 == 2 ? 12 : 0)), .seconds = 0.13f, .amp = 0.22f, .wave = &w.saw,
                        .release = 0.04f, .decay = 2.0f});
            hat(t, n, at, e % 2 ? 0.09f : 0.06f);
            const int note = kRiffs[(bar / 2) % 2][8 * (bar % 2) + e];
            if (note >= 0)
                t.tone(at, {.hz = midi(note), .seconds = 0.14f, .amp = 0.1f, .wave = &w.square, .release = 0.06f,
                            .decay = 1.0f});
        }
        for (double stab : {0.0, 1.5, 3.0})
            t.chord(t0 + stab * kBeat, {.seconds = stab < 3.0 ? 0.25f : 0.35f, .amp = 0.06f, .wave = &w.saw,
                                        .release = 0.08f},
                    {midi(root + 12), midi(root + 19), midi(root + 24)});
        for (int beat = 0; beat < 4; ++beat) {
            kick(t, w, t0 + beat * kBeat, 0.4f);
            if (beat % 2) snare(t, w, n, t0 + beat * kBeat, 0.3f);
        }
    }
    for (int k = 1; k < 4; ++k) snare(t, w, n, (31 + 0.25 * k) * kBeat, 0.1f + 0.05f * k);  // fill into the top
    return finish(t);
}

// Each sound's length is in the table, so a clip knows it before its samples are made.
struct Maker {
    std::string_view name;
    bool loop;
    double seconds;
    std::vector<int16_t> (*make)(double seconds);
};

constexpr Maker kMakers[] = {
    {"click", false, 0.045, makeClick},
    {"ride", true, kRideLoop, makeRide},
    {"hit", false, 0.35, makeHit},
    {"death", false, 1.5, makeDeath},
    {"coin", false, 0.5, makeCoin},
    {"pickup", false, 0.55, makePickup},
    {"hurdle", false, 0.65, makeHurdle},
    {"music_menu", true, 16 * kMenuBeat, makeMenuMusic},
    {"music_shop", true, 16 * kShopBeat, makeShopMusic},
    {"music_race", true, 32 * kRaceBeat, makeRaceMusic},
};

const Maker* findMaker(std::string_view name) {
    for (const Maker& m : kMakers)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

std::vector<std::string_view> SoundBank::names() {
    std::vector<std::string_view> out;
    for (const Maker& m : kMakers) out.push_back(m.name);
    return out;
}

bool SoundBank::loops(std::string_view name) {
    const Maker* m = findMaker(name);
    return m && m->loop;
}

std::shared_ptr<eng::AudioClip> SoundBank::clip(const std::string& name, eng::Log& log) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<eng::AudioClip> made;
    if (const Maker* m = findMaker(name)) {
        // Made when a mixer first plays it: a run without sound never does.
        const auto frames = static_cast<int>(std::lround(m->seconds * kRate));
        made = eng::AudioClip::fromRecipe(name, kRate, 1, frames, [m] { return m->make(m->seconds); });
    }
    else log.warn("Sound bank: no sound named '" + name + "'; it plays silence");
    if (!made) made = eng::AudioClip::silence(name, kSilentSeconds, kRate);
    clips_.emplace(name, made);
    return made;
}

std::shared_ptr<eng::AudioClip> sound(eng::Engine& engine, const std::string& name) {
    SoundBank* bank = engine.service<SoundBank>();
    if (!bank) bank = &engine.addService(std::make_unique<SoundBank>());
    return bank->clip(name, engine.log());
}

}  // namespace scenes
