#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Log;

// A sound in memory: 16-bit PCM, mono or stereo, samples interleaved by channel. A sound made in
// code may be given by its recipe instead: its length is known at once and its samples are made the
// first time a mixer that really plays asks for them (pcm()), so a run without sound never makes them.
class AudioClip {
public:
    // Makes the samples of a clip given by its recipe, the same every time.
    using Synth = std::function<std::vector<int16_t>()>;

    // Larger files are refused rather than read: no sound of this game comes near it.
    static constexpr std::uintmax_t kMaxWavBytes = 64u * 1024u * 1024u;
    static constexpr int kMaxSampleRate = 384000;

    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // empty while a recipe waits
    Synth synth;

    int frames() const {
        if (samples.empty() && synth) return recipeFrames_;
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // The samples, made now from the recipe if they are not there yet.
    const std::vector<int16_t>& pcm();
    bool made() const { return !samples.empty() || !synth; }
    // Lets the samples go when the recipe can make them again (a mixer holding its own copy).
    void release() {
        if (synth) std::vector<int16_t>().swap(samples);
    }
    // Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }

    // Reads a RIFF/WAVE file of 16-bit PCM. A missing or damaged file gives nullptr and one log line
    // naming the file and what is wrong with it. The clip is named after the file's stem.
    static std::shared_ptr<AudioClip> fromWav(const std::filesystem::path& path, Log& log);
    // Parses WAV bytes already in memory; `what` names the source in the log line.
    static std::shared_ptr<AudioClip> fromWavBytes(const std::string& bytes, const std::string& clipName,
                                                   const std::string& what, Log& log);

    // Sounds made in code. A sine tone with short fades so it starts and ends without a click.
    static std::shared_ptr<AudioClip> tone(std::string name, float frequencyHz, float seconds, float amplitude = 0.5f,
                                           int sampleRate = 22050);
    // Silence of a given length (a placeholder that still has a duration).
    static std::shared_ptr<AudioClip> silence(std::string name, float seconds, int sampleRate = 22050);
    // Samples computed elsewhere; channels must be 1 or 2 and the rate positive (else nullptr).
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);
    // A clip of `frames` frames whose samples `synth` makes on first need (same checks as fromSamples).
    static std::shared_ptr<AudioClip> fromRecipe(std::string name, int sampleRate, int channels, int frames, Synth synth);

private:
    int recipeFrames_ = 0;
};

}  // namespace eng
