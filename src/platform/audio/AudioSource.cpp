/*
 * Keeps a source's playback state by the clock and passes its sounds to the AudioSystem. Play
 * notes the clip and the unscaled start time, and isPlaying and time work from those without
 * asking the backend. The source registers in Awake, or earlier if a sound is requested first, and
 * leaves the system in OnDestroy or at the latest in its destructor.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace eng {

// The pointer is null once remove has run or the system itself has been destroyed, so neither case
// unregisters twice.
AudioSource::~AudioSource() {
    if (system_) system_->remove(*this);
}

float AudioSource::clampedVolume() const { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

double AudioSource::now() const { return engine().time().unscaledTime(); }

bool AudioSource::refuseWhenDisabled() {
    if (isActiveAndEnabled()) return false;
    engine().log().warn("Can not play a disabled audio source");
    return true;
}

void AudioSource::Play() {
    if (refuseWhenDisabled() || !clip) return;
    if (!system_) audio(engine()).add(*this);
    // Held separately so that length and progress still refer to the sounding clip if the clip
    // field changes.
    playing_ = clip;
    startedAt_ = now();
    active_ = true;
    system_->play(*this);
}

void AudioSource::Stop() {
    // Must be read before the fields it depends on are cleared; a clip that already ended sends no
    // stop.
    const bool sounding = isPlaying();
    active_ = false;
    playing_.reset();
    if (sounding && system_) system_->stop(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (refuseWhenDisabled()) return;
    if (!oneShot) {
        engine().log().warn("PlayOneShot was called with a null AudioClip on '" + gameObject().name() + "'");
        return;
    }
    if (!system_) audio(engine()).add(*this);
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    system_->oneShot(*this, oneShot, scale);
}

bool AudioSource::isPlaying() const {
    if (!active_ || !playing_) return false;
    // The loop setting the mixer was last given decides, as it does for what is heard.
    return sentLoop_ || now() - startedAt_ < playing_->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double len = playing_->length();
    const double elapsed = now() - startedAt_;
    // A looping 2 s clip reads 1 after 5 s.
    return static_cast<float>(len > 0.0 ? std::fmod(elapsed, len) : 0.0);
}

void AudioSource::Awake() {
    if (!system_) audio(engine()).add(*this);
}

void AudioSource::OnEnable() {
    autoPlayPending_ = playOnAwake;
    tryPlayOnAwake();
}

// A source added while the game runs is switched on before its clip is set: its setup starts it then.
void AudioSource::Start() { tryPlayOnAwake(); }

void AudioSource::tryPlayOnAwake() {
    // Without a clip the request stays pending, so Start can try again. Clearing it before Play
    // limits automatic starts to one per enabling.
    if (!autoPlayPending_ || !playOnAwake || !clip) return;
    autoPlayPending_ = false;
    Play();
}

// Goes further than Stop: silence also cuts off the one-shots.
void AudioSource::OnDisable() {
    autoPlayPending_ = false;
    active_ = false;
    playing_.reset();
    if (system_) system_->silence(*this);
}

void AudioSource::OnDestroy() {
    if (system_) system_->remove(*this);
}

}  // namespace eng
