/*
 * Simulates playback without producing sound: it keeps the voices of each source with their start
 * times, and logs plays, stops and one-shots as events. Calls from the audio system change voices
 * and append events, update drops voices that have ended, and the query methods search what
 * remains. Queries use the stored time now_, which moves on only when a playback call or update
 * refreshes it.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace eng {

// Sounds start in the middle of a frame, before update has stored that frame's time, so the clock
// is read here first.
void NullAudioBackend::touch(const AudioSource& source) { now_ = source.engine().time().unscaledTime(); }

NullAudioBackend::SourceVoices& NullAudioBackend::voices(const AudioSource& source) {
    // Creates the entry on first use; the object's name is refreshed each time, so a renamed
    // object is found under its new name.
    SourceVoices& v = sources_[&source];
    v.object = source.gameObject().name();
    return v;
}

void NullAudioBackend::record(const AudioSource& source, const std::string& clip, AudioEventKind kind, float scale) {
    // When the log is full the older half goes at once, so the costly shift of the remaining
    // events happens rarely.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    const SourceVoices& v = voices(source);
    // The logged volume is the product of all three factors: source 0.5, scale 0.8 and listener
    // 0.5 give 0.2.
    events_.push_back({source.engine().time().frameCount(), static_cast<float>(now_), v.object, clip, kind,
                       v.volume * scale * listener_});
}

void NullAudioBackend::play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    touch(source);
    SourceVoices& v = voices(source);
    // Overwrites the previous main voice, so a restart logs a new Play without a Stop.
    v.main = Voice{clip->name, now_, clip->length(), 1.0f, loop};
    v.hasMain = true;
    record(source, clip->name, AudioEventKind::Play, 1.0f);
}

void NullAudioBackend::stop(const AudioSource& source) {
    touch(source);
    SourceVoices& v = voices(source);
    // A clip that already ran out logs no Stop, even if update has not yet removed it.
    if (v.hasMain && v.main.sounding(now_)) record(source, v.main.clip, AudioEventKind::Stop, 1.0f);
    v.hasMain = false;
}

void NullAudioBackend::silence(const AudioSource& source) {
    stop(source);
    // One-shots vanish without an event; only the main clip can log a Stop here.
    voices(source).oneShots.clear();
}

void NullAudioBackend::oneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale) {
    touch(source);
    voices(source).oneShots.push_back(Voice{clip->name, now_, clip->length(), scale, false});
    record(source, clip->name, AudioEventKind::OneShot, scale);
}

void NullAudioBackend::setVolume(const AudioSource& source, float volume) { voices(source).volume = volume; }

void NullAudioBackend::setLoop(const AudioSource& source, bool loop) {
    touch(source);
    SourceVoices& v = voices(source);
    // Nothing to change without a main voice, since play brings its own loop value.
    if (!v.hasMain) return;
    // Mirrors the shift in AudioSystem::sync so that both agree on the end: 7 s into a 3 s loop,
    // the start moves to 1 s ago and 2 s remain.
    if (v.main.loop && !loop && v.main.length > 0.0f)
        v.main.start = now_ - std::fmod(now_ - v.main.start, static_cast<double>(v.main.length));
    v.main.loop = loop;
}

void NullAudioBackend::sourceGone(const AudioSource& source) { sources_.erase(&source); }

void NullAudioBackend::update(Engine& engine, float listenerVolume) {
    now_ = engine.time().unscaledTime();
    listener_ = listenerVolume;
    for (auto& [src, v] : sources_) {
        // Ended voices are dropped here so that one-shots do not pile up.
        if (v.hasMain && !v.main.sounding(now_)) v.hasMain = false;
        std::erase_if(v.oneShots, [this](const Voice& o) { return !o.sounding(now_); });
    }
}

// Counts only events still in the log, so older ones may have been discarded.
int NullAudioBackend::count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

bool NullAudioBackend::isPlaying(std::string_view object) const {
    for (const auto& [src, v] : sources_)
        if (v.object == object && v.hasMain && v.main.sounding(now_)) return true;
    return false;
}

// Stricter than isPlaying: a voice at zero listener volume, source volume or one-shot scale does
// not count.
bool NullAudioBackend::isAudible(std::string_view clip) const {
    if (listener_ <= 0.0f) return false;
    for (const auto& [src, v] : sources_) {
        if (v.volume <= 0.0f) continue;
        if (v.hasMain && v.main.clip == clip && v.main.sounding(now_)) return true;
        for (const Voice& o : v.oneShots)
            if (o.clip == clip && o.scale > 0.0f && o.sounding(now_)) return true;
    }
    return false;
}

// Covers the main clip only; if several sources share the object name, the first one sounding
// decides.
float NullAudioBackend::effectiveVolume(std::string_view object) const {
    for (const auto& [src, v] : sources_)
        if (v.object == object && v.hasMain && v.main.sounding(now_)) return v.volume * listener_;
    return 0.0f;
}

// Counts main clips and one-shots alike, even when their volume is 0.
int NullAudioBackend::voiceCount() const {
    int n = 0;
    for (const auto& [src, v] : sources_) {
        if (v.hasMain && v.main.sounding(now_)) ++n;
        for (const Voice& o : v.oneShots) n += o.sounding(now_) ? 1 : 0;
    }
    return n;
}

}  // namespace eng
