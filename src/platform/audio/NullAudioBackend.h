#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace eng {

enum class AudioEventKind { Play, Stop, OneShot };

// One thing a listener would have noticed. volume is what reaches the ear: the source's volume (and
// one-shot scale) x the listener volume at that moment.
struct AudioEvent {
    int frame = 0;
    float time = 0.0f;  // unscaled seconds, as the mixer counts
    std::string object;
    std::string clip;
    AudioEventKind kind = AudioEventKind::Play;
    float volume = 0.0f;
};

// Mixes nothing and records what would be heard, with the voices that are sounding now, timed by
// unscaled time like a real mixer. Tests and the headless runner read it.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxEvents = 100000;

    void play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void stop(const AudioSource& source) override;
    void silence(const AudioSource& source) override;
    void oneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale) override;
    void setVolume(const AudioSource& source, float volume) override;
    void setLoop(const AudioSource& source, bool loop) override;
    void setListenerVolume(float volume) override { listener_ = volume; }
    void sourceGone(const AudioSource& source) override;
    void update(Engine& engine, float listenerVolume) override;

    // The latest events (the oldest are dropped past kMaxEvents).
    const std::vector<AudioEvent>& events() const { return events_; }
    int count(AudioEventKind kind, std::string_view clip) const;
    int oneShotCount(std::string_view clip) const { return count(AudioEventKind::OneShot, clip); }
    int playCount(std::string_view clip) const { return count(AudioEventKind::Play, clip); }
    // The own clip of the source on the named object is sounding (it may be at volume 0).
    bool isPlaying(std::string_view object) const;
    // Some voice of that clip is sounding now at a volume above 0.
    bool isAudible(std::string_view clip) const;
    // What reaches the ear from the named object's own clip now; 0 when it plays nothing.
    float effectiveVolume(std::string_view object) const;
    int voiceCount() const;
    float listenerVolume() const { return listener_; }
    void clear() { events_.clear(); }

private:
    struct Voice {
        std::string clip;
        double start = 0.0;
        float length = 0.0f;
        float scale = 1.0f;  // one-shot scale; 1 for the source's own clip
        bool loop = false;
        bool sounding(double now) const { return loop || now < start + length; }
    };
    struct SourceVoices {
        std::string object;
        float volume = 1.0f;
        bool hasMain = false;
        Voice main;
        std::vector<Voice> oneShots;
    };

    SourceVoices& voices(const AudioSource& source);
    void record(const AudioSource& source, const std::string& clip, AudioEventKind kind, float scale);
    void touch(const AudioSource& source);

    std::unordered_map<const AudioSource*, SourceVoices> sources_;
    std::vector<AudioEvent> events_;
    float listener_ = 1.0f;
    double now_ = 0.0;
};

}  // namespace eng
