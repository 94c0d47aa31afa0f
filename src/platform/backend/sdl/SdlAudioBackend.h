#pragma once
#include <string>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/PcmMixer.h"

namespace eng {

class Log;

// Sound through SDL's audio device and the game's own mixer, which SDL's audio thread asks for each
// buffer: each source plays its own clip on one mixer channel and its one-shots on others; a
// channel's volume is the source's volume x the one-shot scale x the listener volume, in steps of
// 1/128. Clips are converted to the device's format the first time they play and kept while the
// clip lives. With no sound device the backend says so once in the log and stays silent.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // The game's sounds are all made at 22,050 a second: a mixer at that rate holds each clip at half
    // the size a 44.1 kHz one would and plays them the same.
    static constexpr int kRate = 22050;
    static constexpr int kBufferFrames = 512;  // ~23 ms, as 1024 frames were at 44.1 kHz

    explicit SdlAudioBackend(Log& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // A device is open; false: every call is a no-op.
    bool open() const { return open_; }

    void play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void stop(const AudioSource& source) override;
    void silence(const AudioSource& source) override;
    void oneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale) override;
    void setVolume(const AudioSource& source, float volume) override;
    void setLoop(const AudioSource& source, bool loop) override;
    void setListenerVolume(float volume) override;
    void sourceGone(const AudioSource& source) override;
    void update(Engine& engine, float listenerVolume) override;

    // What the mixer is doing, for tests: channels sounding, and the mixer volume (0..128) of the
    // source's own clip, or -1 when it plays nothing.
    int voiceCount() const;
    int mainVolume(const AudioSource& source) const;
    int convertedClips() const { return static_cast<int>(converted_.size()); }

private:
    // Opens the sound device; or leaves the game silent and says why.
    std::string start();
    static constexpr int kMaxVolume = 128;

    struct Converted {
        std::weak_ptr<AudioClip> clip;
        PcmMixer::Samples samples;  // in the device's format
    };
    struct Voice {
        const AudioSource* source = nullptr;
        bool main = false;
        float scale = 1.0f;
        std::shared_ptr<AudioClip> clip;  // keeps the converted samples while they play
        int volume = 0;                   // 0..kMaxVolume
    };
    struct SourceState {
        float volume = 1.0f;
        bool loop = false;
        int main = -1;  // channel of the source's own clip
    };

    static void fill(void* mixer, Uint8* stream, int bytes);
    PcmMixer::Samples samplesFor(const std::shared_ptr<AudioClip>& clip);
    int level(const Voice& v) const;
    int start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool main, float scale, bool loop);
    void halt(int channel);
    void applyVolume(int channel);
    SourceState& state(const AudioSource& source) { return sources_[&source]; }

    Log& log_;
    bool open_ = false;
    bool warnedFull_ = false;
    float listener_ = 1.0f;
    SDL_AudioSpec device_{};
    SDL_AudioDeviceID deviceId_ = 0;
    std::unique_ptr<PcmMixer> mixer_;  // the device's thread reads it: its address must not change
    std::vector<std::optional<Voice>> voices_;
    std::unordered_map<const AudioSource*, SourceState> sources_;
    std::unordered_map<const AudioClip*, Converted> converted_;
};

}  // namespace eng
