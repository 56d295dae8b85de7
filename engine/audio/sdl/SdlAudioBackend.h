#pragma once
// The SDL2_mixer backend: one mixer channel per voice, clips converted (and
// resampled for pitch) to the device format once and cached. SDL opens one
// device per process, so only one of these can be open at a time.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

enum class AudioDriverChoice {
    Dummy,    // no sound card wanted (headless runs, tests)
    Default,  // the system's device, falling back to the dummy driver if it cannot be opened
};

class SdlAudioBackend : public IAudioBackend {
public:
    // Null (logged) when no SDL audio device can be opened, not even the dummy one.
    static std::unique_ptr<SdlAudioBackend> Open(AudioDriverChoice choice);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    // The SDL audio driver in use ("dummy", "pulseaudio", …).
    const char* driver() const;

    VoiceId Start(const AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetSilenced(bool silenced) override;
    void Forget(const AudioClip& clip) override;

private:
    SdlAudioBackend(int frequency, int channels);
    struct Chunk {
        std::vector<int16_t> pcm;  // owned here: the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    // The mixer channel still playing `voice`, or -1.
    int ChannelOf(VoiceId voice) const;

    int frequency_;
    int channels_;
    // Keyed by clip id and pitch in hundredths.
    std::map<std::pair<uint64_t, int>, Chunk> chunks_;
    std::vector<VoiceId> channelVoice_;
    std::map<VoiceId, int> voiceChannel_;
    VoiceId next_ = 1;
};

}  // namespace engine
