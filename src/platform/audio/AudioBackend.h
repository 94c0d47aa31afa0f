#pragma once
#include <memory>

namespace eng {

class AudioClip;
class AudioSource;
class Engine;

// Where the sound goes: a mixer (the window's) or a recorder (tests and the headless runner).
// AudioSystem calls it for every change of every source: the source's own volume (0..1) is sent
// before any sound of the source and again whenever it changes; it scales the source's clip and its
// one-shots alike. The listener volume applies on top of everything.
// Clips come as shared pointers so that a mixer can keep the samples alive while it plays them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The source starts its clip from the beginning; a source already playing restarts.
    virtual void play(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    // The source's own clip stops; its one-shots go on.
    virtual void stop(const AudioSource& source) = 0;
    // Everything of the source falls silent at once (switched off, deactivated, destroyed).
    virtual void silence(const AudioSource& source) = 0;
    // A clip mixed over whatever the source plays, once, to its end, at scale x the source's volume.
    virtual void oneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale) = 0;
    virtual void setVolume(const AudioSource& source, float volume) = 0;
    virtual void setLoop(const AudioSource& source, bool loop) = 0;
    virtual void setListenerVolume(float volume) = 0;
    // The source is about to be freed: forget it.
    virtual void sourceGone(const AudioSource& source) = 0;
    // Once per frame after everything else.
    virtual void update(Engine& engine, float listenerVolume) = 0;
};

}  // namespace eng
