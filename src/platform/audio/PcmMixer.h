#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// The game's own mixer: a fixed number of voices, each playing 16-bit samples already in the
// device's layout (mono or stereo, at its rate) at a volume of 0..1, summed and clamped into the
// device's buffer. mix() runs on the sound device's thread while the game starts and stops voices,
// so every call takes the mixer's lock; mix() itself neither allocates nor frees: a voice that
// ends keeps its samples until the game starts or stops that voice again.
class PcmMixer {
public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    // channels: the device's, 1 or 2.
    PcmMixer(int voices, int channels);

    int voices() const { return static_cast<int>(voices_.size()); }
    int channels() const { return channels_; }

    // The voice starts the samples from their beginning, replacing whatever it played.
    void play(int voice, Samples samples, bool loop, float volume);
    void stop(int voice);
    void setVolume(int voice, float volume);
    // Off while looping: the round that is playing finishes, then the voice ends.
    void setLoop(int voice, bool loop);
    // Still sounding: not stopped and not at the end of a clip that does not loop.
    bool playing(int voice) const;

    // Fills `frames` frames of the device's buffer with the sum of the sounding voices.
    void mix(int16_t* out, int frames);

private:
    struct Voice {
        Samples samples;
        size_t length = 0;    // samples, a whole number of frames
        size_t position = 0;  // next sample
        int32_t gain = 0;     // volume in 1/32768ths
        bool loop = false;
        bool sounding = false;
    };

    void add(Voice& v, int32_t* sum, size_t count);
    bool valid(int voice) const { return voice >= 0 && voice < static_cast<int>(voices_.size()); }

    int channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace eng
