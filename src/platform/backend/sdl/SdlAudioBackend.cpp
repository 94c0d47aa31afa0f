/*
 * Turns play, stop and volume calls into work for a mixer that SDL's audio thread reads through
 * fill(). Both play() and oneShot() go through start(), which gets converted samples from
 * samplesFor(), takes a free channel and records a Voice under the same index; halt() undoes both
 * sides. The audio thread is handed the mixer alone, while the voices, sources and converted clips
 * are touched by the calls. A finished channel keeps its Voice until update() or a new sound
 * clears it, so update() has to run regularly. Voices hold plain source pointers, so sourceGone()
 * must come before a source is destroyed.
 */
#include "platform/backend/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/StderrCapture.h"
#include "platform/engine/Log.h"

namespace eng {

SdlAudioBackend::SdlAudioBackend(Log& log) : log_(log) {
    // Without a sound card the sound library writes a dozen lines of its own to the terminal: they
    // go to the log, as one line.
    StderrCapture said;
    const std::string failed = start();
    const std::string lines = said.finish();
    if (!lines.empty()) log_.debug("Audio: the sound library said: " + lines);
    if (!failed.empty()) log_.info("Audio: no sound device (" + failed + "); the game runs silent");
}

std::string SdlAudioBackend::start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    // The mixer is made before the device opens because SDL takes its address as the callback's
    // userdata.
    mixer_ = std::make_unique<PcmMixer>(kChannels, 2);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    want.userdata = mixer_.get();
    // No changes allowed: SDL converts our 22,050 stereo to whatever the hardware takes.
    deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &device_, 0);
    if (deviceId_ == 0) {
        // The reason is copied before the clean-up, since later SDL calls may overwrite SDL's
        // error text. An empty reason becomes "no device", because the constructor reads an empty
        // result as success.
        std::string why = SDL_GetError();
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why.empty() ? "no device" : why;
    }
    voices_.resize(kChannels);
    open_ = true;
    // SDL opens a device paused; the callbacks begin with this call.
    SDL_PauseAudioDevice(deviceId_, 0);
    return {};
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    SDL_CloseAudioDevice(deviceId_);  // waits for the callback: the mixer is not read after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL as a whole is shut down only when no other subsystem, such as video, is still running.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

// SDL counts in bytes, the mixer in frames: 2048 bytes are 1024 samples, or 512 stereo frames.
void SdlAudioBackend::fill(void* mixer, Uint8* stream, int bytes) {
    auto& m = *static_cast<PcmMixer*>(mixer);
    m.mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)) / m.channels());
}

// The cache is keyed by the clip's address, which a later clip can reuse, so a hit counts only if
// the stored weak pointer still leads to this very clip. Null means the clip cannot be played, and
// start() then returns -1.
PcmMixer::Samples SdlAudioBackend::samplesFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) return nullptr;
    auto it = converted_.find(clip.get());
    if (it != converted_.end() && it->second.clip.lock() == clip) return it->second.samples;
    if (it != converted_.end()) {
        // The address was reused by a new clip; the old one's voices are gone with it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (voices_[ch] && voices_[ch]->clip.get() == clip.get()) halt(ch);
        converted_.erase(it);
    }

    // A clip made from a recipe is made now, on its first play.
    const std::vector<int16_t>& samples = clip->pcm();
    if (samples.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, device_.format,
                          device_.channels, device_.freq) < 0) {
        log_.warn("Audio: clip " + clip->name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = samples.size() * sizeof(int16_t);
    std::vector<int16_t> data;
    if (cvt.needed) {
        // SDL converts in place, so the buffer needs room for the largest stage: 2000 bytes with a
        // len_mult of 2 take 4000 bytes, or 2000 samples. The count is rounded up to whole
        // samples.
        const size_t room = bytes * static_cast<size_t>(std::max(cvt.len_mult, 1));
        data.resize((room + sizeof(int16_t) - 1) / sizeof(int16_t));
        std::memcpy(data.data(), samples.data(), bytes);
        cvt.buf = reinterpret_cast<Uint8*>(data.data());
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log_.warn("Audio: clip " + clip->name + " cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        // The result may be shorter than the room given; anything past len_cvt is not sound and
        // would be played as noise.
        data.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        data.shrink_to_fit();
    } else {
        data = samples;
    }
    Converted c;
    c.clip = clip;
    c.samples = std::make_shared<const std::vector<int16_t>>(std::move(data));
    clip->release();  // the mixer plays its own copy; the recipe can make the samples again
    return converted_.emplace(clip.get(), std::move(c)).first->second.samples;
}

// Accepts -1, so callers can pass a source's main channel without checking it. The source's main
// is cleared only if it still names this channel.
void SdlAudioBackend::halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    mixer_->stop(channel);
    if (voices_[channel] && voices_[channel]->main) {
        auto it = sources_.find(voices_[channel]->source);
        if (it != sources_.end() && it->second.main == channel) it->second.main = -1;
    }
    voices_[channel].reset();
}

// For example, a source at 0.5, a scale of 0.8 and a listener at 0.5 give 0.2, and 0.2 x 128 =
// 25.6 rounds to 26. A one-shot scale above 1 can make up for a quiet source, but the product
// stops at 128.
int SdlAudioBackend::level(const Voice& v) const {
    auto it = sources_.find(v.source);
    const float own = it != sources_.end() ? it->second.volume : 1.0f;
    const float level = std::clamp(own * v.scale * listener_, 0.0f, 1.0f);
    return static_cast<int>(std::lround(level * kMaxVolume));
}

void SdlAudioBackend::applyVolume(int channel) {
    auto& v = voices_[channel];
    if (!v) return;
    v->volume = level(*v);
    mixer_->setVolume(channel, static_cast<float>(v->volume) / kMaxVolume);
}

// Takes the lowest channel the mixer is not playing and returns it, or -1 when the clip has no
// samples or all channels are busy. The caller stores the channel as the source's main where that
// applies.
int SdlAudioBackend::start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool main, float scale,
                           bool loop) {
    PcmMixer::Samples samples = samplesFor(clip);
    if (!samples) return -1;
    int channel = 0;
    while (channel < kChannels && mixer_->playing(channel)) ++channel;
    if (channel == kChannels) {
        if (!warnedFull_) log_.warn("Audio: all mixer channels are busy; a sound was skipped");
        warnedFull_ = true;
        return -1;
    }
    halt(channel);  // forget whatever finished there
    Voice v{&source, main, scale, clip, 0};
    v.volume = level(v);
    // The voice starts at its level: its first samples never sound at the channel's old one.
    mixer_->play(channel, std::move(samples), loop, static_cast<float>(v.volume) / kMaxVolume);
    voices_[channel] = std::move(v);
    return channel;
}

void SdlAudioBackend::play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!open_) return;
    // The old clip is halted first, so its channel is free for the new one even when all others
    // are busy. If start() fails, main becomes -1 and the source is left without a clip of its
    // own.
    SourceState& s = state(source);
    halt(s.main);
    s.loop = loop;
    const int channel = start(source, clip, true, 1.0f, loop);
    state(source).main = channel;
}

void SdlAudioBackend::stop(const AudioSource& source) {
    if (!open_) return;
    auto it = sources_.find(&source);
    if (it != sources_.end()) halt(it->second.main);
}

void SdlAudioBackend::silence(const AudioSource& source) {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[ch] && voices_[ch]->source == &source) halt(ch);
}

void SdlAudioBackend::oneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale) {
    if (!open_) return;
    state(source);
    start(source, clip, false, std::max(scale, 0.0f), false);
}

void SdlAudioBackend::setVolume(const AudioSource& source, float volume) {
    if (!open_) return;
    // Kept in the source's state, so sounds started later use it too; the loop brings those
    // already playing, one-shots included, to the new level.
    state(source).volume = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[ch] && voices_[ch]->source == &source) applyVolume(ch);
}

void SdlAudioBackend::setLoop(const AudioSource& source, bool loop) {
    if (!open_) return;
    SourceState& s = state(source);
    s.loop = loop;
    // Off: the round that is playing finishes, then the clip ends. On while playing once: the mixer
    // goes on into the next round; if this one has already ended, update() starts it again.
    if (s.main >= 0 && voices_[s.main]) mixer_->setLoop(s.main, loop);
}

void SdlAudioBackend::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

void SdlAudioBackend::sourceGone(const AudioSource& source) {
    // The voices go first: update() follows their source pointer to restart a loop.
    silence(source);
    sources_.erase(&source);
}

void SdlAudioBackend::update(Engine&, float listenerVolume) {
    if (!open_) return;
    if (listenerVolume != listener_) setListenerVolume(listenerVolume);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!voices_[ch] || mixer_->playing(ch)) continue;
        // A copy, because halt() empties the slot and sets the source's main to -1. It also keeps
        // the clip alive for the restart, which may land on another channel.
        Voice v = *voices_[ch];
        halt(ch);
        auto it = sources_.find(v.source);
        if (v.main && it != sources_.end() && it->second.loop) {
            const int again = start(*v.source, v.clip, true, 1.0f, true);
            sources_[v.source].main = again;
        }
    }
    // Runs after the finished voices are dropped, so a clip that only a voice kept alive loses its
    // converted samples in this same update.
    std::erase_if(converted_, [](const auto& entry) { return entry.second.clip.expired(); });
}

int SdlAudioBackend::voiceCount() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[ch] && mixer_->playing(ch)) ++n;
    return n;
}

int SdlAudioBackend::mainVolume(const AudioSource& source) const {
    auto it = sources_.find(&source);
    if (!open_ || it == sources_.end() || it->second.main < 0 || !mixer_->playing(it->second.main)) return -1;
    const auto& v = voices_[it->second.main];
    return v ? v->volume : -1;
}

}  // namespace eng
