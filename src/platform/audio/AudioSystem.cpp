/*
 * Stands between the sources and the replaceable backend. sync compares each source's volume and
 * loop fields with what was last sent and forwards only differences; it runs before each sound and
 * at the end of each frame. The system does not own its sources, so each side clears the link when
 * it goes away.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

namespace eng {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    backend_->setListenerVolume(listenerVolume_);
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system then skips its call to remove.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    backend_->setListenerVolume(listenerVolume_);
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setListenerVolume(listenerVolume_);
    for (AudioSource* s : sources_) {
        // A new backend knows nothing of earlier sounds, so playback is cleared and the sent
        // values are reset. The volume of -1 lies outside 0..1, which forces sync to send the real
        // one.
        s->active_ = false;
        s->playing_.reset();
        s->sentVolume_ = -1.0f;
        s->sentLoop_ = false;
        sync(*s);
    }
}

void AudioSystem::add(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
    s.system_ = this;
    s.sentVolume_ = -1.0f;
    s.sentLoop_ = false;
    sync(s);
}

void AudioSystem::remove(AudioSource& s) {
    std::erase(sources_, &s);
    s.system_ = nullptr;
    // Silencing comes before sourceGone, because a backend may look the source up again to silence
    // it, and forgetting must be the last step.
    backend_->silence(s);
    backend_->sourceGone(s);
}

void AudioSystem::sync(AudioSource& s) {
    const float v = s.clampedVolume();
    if (v != s.sentVolume_) {
        s.sentVolume_ = v;
        backend_->setVolume(s, v);
    }
    if (s.loop != s.sentLoop_) {
        // A looping sound told to stop looping finishes the round it is in.
        if (s.sentLoop_ && s.active_ && s.playing_ && s.playing_->length() > 0.0f) {
            // For a 2 s clip 5 s after its start, the remainder is 1 s, so the start moves to 1 s
            // ago and the clip ends 1 s from now. Otherwise isPlaying would turn false at once.
            const double elapsed = s.now() - s.startedAt_;
            s.startedAt_ = s.now() - std::fmod(elapsed, static_cast<double>(s.playing_->length()));
        }
        s.sentLoop_ = s.loop;
        backend_->setLoop(s, s.loop);
    }
}

void AudioSystem::play(AudioSource& s) {
    sync(s);
    backend_->play(s, s.playing_, s.loop);
}

void AudioSystem::stop(AudioSource& s) { backend_->stop(s); }

void AudioSystem::silence(AudioSource& s) { backend_->silence(s); }

void AudioSystem::oneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale) {
    sync(s);
    backend_->oneShot(s, clip, scale);
}

void AudioSystem::endFrame(Engine& engine) {
    for (AudioSource* s : sources_) {
        // Runs before the end test because isPlaying relies on the loop value and start time that
        // sync may update.
        sync(*s);
        if (s->active_ && !s->isPlaying()) {
            s->active_ = false;  // the clip reached its end; the mixer knows that on its own
            s->playing_.reset();
        }
    }
    backend_->update(engine, listenerVolume_);
}

AudioSystem& audio(Engine& engine) {
    // Created on first use, so sources work even if no audio service was set up.
    if (auto* s = engine.service<AudioSystem>()) return *s;
    return engine.addService(std::make_unique<AudioSystem>());
}

}  // namespace eng
