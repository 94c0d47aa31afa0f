#include "platform/backend/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"

namespace eng {

SdlAudioBackend::SdlAudioBackend(Log& log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.info(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        log_.info(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    device_.freq = frequency;
    device_.format = format;
    device_.channels = static_cast<Uint8>(channels);
    Mix_AllocateChannels(kChannels);
    voices_.resize(kChannels);
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != chunks_.end()) {
        // The address was reused by a new clip; the old one's voices are gone with it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (voices_[ch] && voices_[ch]->clip.get() == clip.get()) halt(ch);
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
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
    Converted c;
    c.clip = clip;
    const size_t bytes = samples.size() * sizeof(int16_t);
    c.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), samples.data(), bytes);
    if (cvt.needed) {
        cvt.buf = c.data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log_.warn("Audio: clip " + clip->name + " cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        c.data.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        c.data.resize(bytes);
    }
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) return nullptr;
    clip->release();  // the mixer plays its own copy; the recipe can make the samples again
    // The buffer lives in the map entry; moving the vector keeps its storage.
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

void SdlAudioBackend::halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Mix_HaltChannel(channel);
    if (voices_[channel] && voices_[channel]->main) {
        auto it = sources_.find(voices_[channel]->source);
        if (it != sources_.end() && it->second.main == channel) it->second.main = -1;
    }
    voices_[channel].reset();
}

void SdlAudioBackend::applyVolume(int channel) {
    const auto& v = voices_[channel];
    if (!v) return;
    auto it = sources_.find(v->source);
    const float own = it != sources_.end() ? it->second.volume : 1.0f;
    const float level = std::clamp(own * v->scale * listener_, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

int SdlAudioBackend::start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool main, float scale,
                           bool loop) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    // Volume first, at 0, so the first samples never sound at the channel's old level.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        if (!warnedFull_) log_.warn("Audio: all mixer channels are busy; a sound was skipped");
        warnedFull_ = true;
        return -1;
    }
    halt(channel);  // forget whatever finished there
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    voices_[channel] = Voice{&source, main, scale, clip, SDL_GetTicks64()};
    applyVolume(channel);
    return channel;
}

void SdlAudioBackend::play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!open_) return;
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
    state(source).volume = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[ch] && voices_[ch]->source == &source) applyVolume(ch);
}

void SdlAudioBackend::setLoop(const AudioSource& source, bool loop) {
    if (!open_) return;
    SourceState& s = state(source);
    const bool was = s.loop;
    s.loop = loop;
    if (s.main < 0 || !voices_[s.main] || was == loop) return;
    const Voice& v = *voices_[s.main];
    if (was && !loop) {
        // Finish the round that is playing, then stop.
        const auto length = static_cast<uint64_t>(std::max(1.0f, v.clip->length() * 1000.0f));
        const uint64_t into = (SDL_GetTicks64() - v.startedAt) % length;
        Mix_ExpireChannel(s.main, static_cast<int>(length - into));
    }
    // Turned on while playing once: update() starts the next round when this one ends.
}

void SdlAudioBackend::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) applyVolume(ch);
}

void SdlAudioBackend::sourceGone(const AudioSource& source) {
    silence(source);
    sources_.erase(&source);
}

void SdlAudioBackend::update(Engine&, float listenerVolume) {
    if (!open_) return;
    if (listenerVolume != listener_) setListenerVolume(listenerVolume);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!voices_[ch] || Mix_Playing(ch)) continue;
        Voice v = *voices_[ch];
        halt(ch);
        auto it = sources_.find(v.source);
        if (v.main && it != sources_.end() && it->second.loop) {
            const int again = start(*v.source, v.clip, true, 1.0f, true);
            sources_[v.source].main = again;
        }
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlAudioBackend::voiceCount() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[ch] && Mix_Playing(ch)) ++n;
    return n;
}

int SdlAudioBackend::mainVolume(const AudioSource& source) const {
    auto it = sources_.find(&source);
    if (!open_ || it == sources_.end() || it->second.main < 0 || !Mix_Playing(it->second.main)) return -1;
    return Mix_Volume(it->second.main, -1);
}

}  // namespace eng
