/*
 * Builds sound clips from WAV bytes, from samples computed in code, or from a recipe that runs
 * later. fromWav loads a whole file and passes its bytes to fromWavBytes, which walks the chunks,
 * has readFormat check the format and copies the samples once both needed chunks are known. tone
 * and silence compute samples and end in fromSamples, while fromRecipe only stores a function that
 * pcm() runs when samples are first asked for. A WAV that cannot be used is logged through fail;
 * fromSamples and fromRecipe return null without logging.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/engine/Log.h"

namespace eng {

namespace {

// Built byte by byte, so the result does not depend on the host's byte order: 44 AC 00 00 gives
// 44100. The step through unsigned char keeps bytes of 0x80 and above from being sign-extended
// over the higher ones. The caller must make sure that four bytes exist at the offset.
uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Bytes 00 80 give 0x8000, which the sample loop in fromWavBytes then casts to -32768.
uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr uint16_t kFormatPcm = 1;
// With this tag the real format stands in the sub-format field, so readFormat replaces the tag
// before testing for PCM.
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Returns the reason the fmt chunk is unusable, or nothing when it is fine.
std::optional<std::string> readFormat(const std::string& b, size_t at, uint32_t size, Format& f) {
    // The caller has already checked that the chunk lies within the buffer, so this size test is
    // enough to make the fixed offsets up to byte 15 readable.
    if (size < 16) return "the format chunk is too short";
    uint16_t tag = le16(b, at);
    f.channels = le16(b, at + 2);
    f.sampleRate = le32(b, at + 4);
    f.blockAlign = le16(b, at + 12);
    f.bits = le16(b, at + 14);
    if (tag == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39, hence the minimum of 40.
        if (size < 40) return "the extended format chunk is too short";
        tag = le16(b, at + 24);  // first two bytes of the sub-format GUID
    }
    if (tag != kFormatPcm) return "it is not plain PCM (format " + std::to_string(tag) + ")";
    if (f.bits != 16) return "it has " + std::to_string(f.bits) + "-bit samples; only 16-bit is read";
    if (f.channels != 1 && f.channels != 2)
        return "it has " + std::to_string(f.channels) + " channels; only mono and stereo are read";
    // Compared while still unsigned, so a huge rate cannot turn negative in the later cast to int.
    if (f.sampleRate == 0 || f.sampleRate > static_cast<uint32_t>(AudioClip::kMaxSampleRate))
        return "its sample rate " + std::to_string(f.sampleRate) + " is not usable";
    // Two bytes per sample give a block of 2 for mono and 4 for stereo. As channels is 1 or 2 by
    // now, this also rules out a zero block, by which fromWavBytes later divides.
    if (f.blockAlign != f.channels * 2) return "its block size does not match its channels";
    return std::nullopt;
}

// Returns the null clip itself, so that a caller can log and leave in one statement.
std::shared_ptr<AudioClip> fail(Log& log, const std::string& what, const std::string& why) {
    log.error("Audio clip " + what + " could not be loaded: " + why);
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::filesystem::path& path, Log& log) {
    const std::string what = "'" + path.string() + "'";
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, and the size
    // limit is applied before any content is loaded.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(log, what, "the file cannot be read (" + ec.message() + ")");
    if (size > kMaxWavBytes) return fail(log, what, "the file is too large (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(log, what, "the file cannot be opened");
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return fail(log, what, "reading the file failed");
    // An empty file arrives as an empty string and is refused by the header check.
    return fromWavBytes(buf.str(), path.stem().string(), what, log);
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(const std::string& b, const std::string& clipName,
                                                   const std::string& what, Log& log) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail(log, what, "it is not a RIFF/WAVE file");

    std::optional<Format> format;
    size_t dataAt = 0;
    uint32_t dataSize = 0;
    bool haveData = false;
    // Chunks are walked within the bytes actually present; the RIFF size field is not trusted.
    size_t at = 12;
    // Needs a full 8-byte chunk header; a shorter tail is ignored.
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the buffer, so the subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > b.size() - body) {
            if (id == "data") return fail(log, what, "the sound data is cut short");
            return fail(log, what, "chunk '" + id + "' runs past the end of the file");
        }
        if (id == "fmt ") {
            Format f;
            if (auto why = readFormat(b, body, size, f)) return fail(log, what, *why);
            // A later format chunk replaces an earlier one, while only the first data chunk
            // counts. Samples are copied after the walk, so the two may come in either order.
            format = f;
        } else if (id == "data" && !haveData) {
            haveData = true;
            dataAt = body;
            dataSize = size;
        }
        // A chunk of 5 bytes advances by 6. If the last pad byte is absent, the position lands
        // past the end and the loop just stops.
        at = body + size + (size & 1u);  // chunks are padded to an even size
    }
    if (!format) return fail(log, what, "it has no format chunk");
    if (!haveData) return fail(log, what, "it has no sound data");

    auto clip = std::make_shared<AudioClip>();
    clip->name = clipName;
    clip->sampleRate = static_cast<int>(format->sampleRate);
    clip->channels = format->channels;
    // A partial frame at the end is dropped.
    const size_t frames = dataSize / format->blockAlign;
    if (frames == 0) return fail(log, what, "it holds no sound");
    // For stereo, 10 data bytes and a block of 4 give 2 frames, so 4 samples are read and the last
    // 2 bytes are left out.
    clip->samples.resize(frames * format->channels);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(le16(b, dataAt + 2 * i));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float frequencyHz, float seconds, float amplitude,
                                           int sampleRate) {
    // Clamped first because the rate is a divisor below and must pass the check in fromSamples.
    sampleRate = std::clamp(sampleRate, 1, kMaxSampleRate);
    // A zero, negative or non-finite duration gives a clip without samples, not a null one.
    const int frames = std::isfinite(seconds) && seconds > 0.0f ? static_cast<int>(seconds * sampleRate) : 0;
    amplitude = std::isfinite(amplitude) ? std::clamp(amplitude, 0.0f, 1.0f) : 0.0f;
    // At 22050 Hz this is 110 frames. Half the clip is the upper limit so that the two fades never
    // overlap: a clip of 100 frames fades over 50.
    const int fade = std::min(frames / 2, sampleRate / 200);  // 5 ms
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (int i = 0; i < frames; ++i) {
        double gain = amplitude;
        // The smallest of full gain, the rising ramp and the falling ramp wins, so the first and
        // last samples are 0; with a fade of 110, frame 55 gets half the amplitude. Very short
        // clips have a fade of 0 and skip this, which avoids dividing by zero.
        if (fade > 0) gain *= std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(32767.0 * gain * std::sin(step * i)));
    }
    return fromSamples(std::move(name), sampleRate, 1, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
    return tone(std::move(name), 0.0f, seconds, 0.0f, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || sampleRate > kMaxSampleRate) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    // Keeps whole frames only: 5 stereo samples become 4.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromRecipe(std::string name, int sampleRate, int channels, int frames, Synth synth) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || sampleRate > kMaxSampleRate || !synth) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    // A negative count becomes 0, and pcm() then never calls the recipe.
    clip->recipeFrames_ = std::max(frames, 0);
    clip->synth = std::move(synth);
    return clip;
}

const std::vector<int16_t>& AudioClip::pcm() {
    // After release() the samples are empty again, so the next call reruns the recipe. The
    // returned reference is to the clip's own vector, which release() empties.
    if (samples.empty() && synth && recipeFrames_ > 0) {
        // A recipe may return too few or too many values: for 100 stereo frames the result is
        // padded with zeros or cut to 200.
        samples = synth();
        // The length said at the start is the length the game has counted on.
        samples.resize(static_cast<size_t>(recipeFrames_) * static_cast<size_t>(channels), 0);
    }
    return samples;
}

}  // namespace eng
