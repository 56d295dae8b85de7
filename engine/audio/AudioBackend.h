#pragma once
// What a mixer does for the audio service: start a clip on a voice, change its
// volume, pause or halt it. Sources keep their own timing, so every backend
// reports the same isPlaying and time; a backend only makes (or skips) sound.

#include <cstdint>

namespace engine {

class AudioClip;

// 0 means "not sounding" (no free channel, or a null clip); every call accepts it.
using VoiceId = uint64_t;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip from its beginning; volume in 0..1, pitch above 0.
    virtual VoiceId Start(const AudioClip& clip, float pitch, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Every voice heard at no volume (true) or as set again; voices keep playing and keep their
    // own volumes, so timing is the same either way.
    virtual void SetSilenced(bool /*silenced*/) {}
    // The clip will not be played again (a clip made in code, such as a
    // video's sound, about to be freed): its voices stop and whatever the
    // backend made of it is released.
    virtual void Forget(const AudioClip& /*clip*/) {}
};

}  // namespace engine
