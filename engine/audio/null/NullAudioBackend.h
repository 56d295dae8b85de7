#pragma once
// A backend that makes no sound and remembers what it was told, for tests and
// for machines with no mixer. Timing is the sources' own, as with any backend.

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    struct Voice {
        std::string clip;
        float pitch = 1;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };

    const char* name() const override { return "null"; }
    VoiceId Start(const AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;

    // The voices started and not yet stopped.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;
    int startedCount() const { return started_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    int started_ = 0;
};

}  // namespace engine
