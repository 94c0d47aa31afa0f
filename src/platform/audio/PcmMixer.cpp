/*
 * Sums the sounding voices into the device's buffer in 32-bit integers, one stack block at a time,
 * and clamps the result to 16 bits. Each voice carries its samples, a read position and a
 * fixed-point gain, all guarded by one lock. A call naming a voice out of range does nothing.
 */
#include "platform/audio/PcmMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr int32_t kUnity = 32768;
// Samples summed at a time on the stack: a whole number of frames for mono and stereo.
constexpr size_t kBlock = 1024;

// Volume 0.5 gives 16384 and 1.0 gives 32768, which the shift by 15 in add() turns back into the
// unchanged sample.
int32_t gainOf(float volume) { return static_cast<int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kUnity)); }

}  // namespace

PcmMixer::PcmMixer(int voices, int channels) : channels_(std::clamp(channels, 1, 2)), voices_(std::max(voices, 0)) {}

void PcmMixer::play(int voice, Samples samples, bool loop, float volume) {
    if (!valid(voice)) return;
    // A trailing partial frame is cut, 5 stereo samples to 4, so that a loop cannot swap left and
    // right.
    const size_t length = samples ? samples->size() - samples->size() % static_cast<size_t>(channels_) : 0;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[voice];
    std::swap(v.samples, samples);  // the old samples are let go after the lock, not under it
    v.length = length;
    v.position = 0;
    v.gain = gainOf(volume);
    v.loop = loop;
    // Null or empty samples never sound; add() relies on this, as it dereferences samples and
    // would loop forever on a length of 0.
    v.sounding = length > 0;
}

void PcmMixer::stop(int voice) {
    if (!valid(voice)) return;
    // Declared before the lock, so the samples are released after it is unlocked.
    Samples old;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[voice];
    std::swap(old, v.samples);
    v.sounding = false;
}

void PcmMixer::setVolume(int voice, float volume) {
    if (!valid(voice)) return;
    std::lock_guard lock(mutex_);
    voices_[voice].gain = gainOf(volume);
}

void PcmMixer::setLoop(int voice, bool loop) {
    if (!valid(voice)) return;
    std::lock_guard lock(mutex_);
    voices_[voice].loop = loop;
}

bool PcmMixer::playing(int voice) const {
    if (!valid(voice)) return false;
    std::lock_guard lock(mutex_);
    return voices_[voice].sounding;
}

void PcmMixer::add(Voice& v, int32_t* sum, size_t count) {
    const int16_t* in = v.samples->data();
    size_t i = 0;
    while (i < count) {
        if (v.position >= v.length) {
            if (!v.loop) break;
            v.position = 0;
        }
        // Copies up to the clip's end or the block's. With 1024 wanted, a looping clip of 300 at
        // position 200 gives runs of 100, 300, 300, 300 and 24.
        const size_t take = std::min(count - i, v.length - v.position);
        const int16_t* from = in + v.position;
        for (size_t k = 0; k < take; ++k) sum[i + k] += (static_cast<int32_t>(from[k]) * v.gain) >> 15;
        i += take;
        v.position += take;
    }
    if (v.position >= v.length && !v.loop) v.sounding = false;
}

void PcmMixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    const size_t total = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    std::array<int32_t, kBlock> sum;
    std::lock_guard lock(mutex_);
    for (size_t done = 0; done < total; done += kBlock) {
        const size_t count = std::min(kBlock, total - done);
        std::fill_n(sum.begin(), count, 0);
        for (Voice& v : voices_)
            if (v.sounding) add(v, sum.data(), count);
        // Clamped only once all voices are in: 30000 + 20000 - 25000 gives 25000, not a value cut
        // short midway.
        for (size_t k = 0; k < count; ++k) out[done + k] = static_cast<int16_t>(std::clamp(sum[k], -32768, 32767));
    }
}

}  // namespace eng
