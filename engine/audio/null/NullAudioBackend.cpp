/*
 * Keeps a table of voices instead of playing them: Start adds an entry, the setters change it and
 * Stop erases it. No voice ends by itself, so an entry stays until it is stopped.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Start(const AudioClip& clip, float pitch, float volume, bool loop) {
    VoiceId id = next_++;
    voices_[id] = Voice{clip.name(), pitch, volume, loop, false};
    ++started_;
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    // An unknown id is ignored; operator[] would have created an entry for it.
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
    }
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = paused;
    }
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
