#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/EngineSystem.h"

namespace eng {

class AudioSource;
class AudioClip;

// The audio service: the global listener volume, the sources of the scene and the backend that
// hears them. Sources report every start, stop and one-shot here; changes of a source's volume or
// loop field reach the backend before its next sound and at the end of every frame.
class AudioSystem : public EngineSystem {
public:
    // Without a backend, sounds go to a NullAudioBackend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    float listenerVolume() const { return listenerVolume_; }
    // Clamped to 0..1 (a value that is not a number counts as 0).
    void setListenerVolume(float volume);

    AudioBackend& backend() { return *backend_; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }
    // Replaces the backend; sounds already playing are not carried over.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    int sourceCount() const { return static_cast<int>(sources_.size()); }

    void endFrame(Engine& engine) override;

private:
    friend class AudioSource;

    void add(AudioSource& s);
    void remove(AudioSource& s);
    void sync(AudioSource& s);
    void play(AudioSource& s);
    void stop(AudioSource& s);
    void silence(AudioSource& s);
    void oneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float scale);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1.0f;
};

// The engine's audio service, added (with the null backend) if absent.
AudioSystem& audio(Engine& engine);

}  // namespace eng
