#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace eng {

class AudioSystem;

// A sound emitter on a scene object. Its progress counts unscaled time, like a real mixer: a pause
// (time scale 0) does not hold a sound; only Stop, switching the source off or the listener volume
// silences it. A source that is switched off, or on an inactive object, is silent and refuses to
// play.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1; values outside are clamped when used
    bool playOnAwake = false;

    AudioSource() = default;
    ~AudioSource() override;

    // Starts the clip from the beginning, also when it is playing already.
    void Play();
    // Stops the source's own clip; one-shots it started play to their end.
    void Stop();
    // Mixes a clip once over whatever the source plays, at volumeScale x volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip being played; 0 when stopped.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    float clampedVolume() const;
    bool refuseWhenDisabled();
    double now() const;
    void tryPlayOnAwake();

    std::shared_ptr<AudioClip> playing_;  // the clip Play started; a later change of `clip` waits for Play
    double startedAt_ = 0.0;              // unscaled time of the last Play
    bool active_ = false;                 // Play ran and neither Stop nor the clip's end came since
    // What the backend was last told, so that field changes reach it.
    float sentVolume_ = -1.0f;
    bool sentLoop_ = false;
    bool autoPlayPending_ = false;
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
