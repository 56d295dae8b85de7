/*
 * Plays clips through SDL_mixer, one channel for each voice. Start takes a converted chunk from
 * the cache, lets the mixer pick a free channel, and records the pair in channelVoice_ and
 * voiceChannel_, which must be changed together. Later calls look the channel up by voice id, so
 * an id whose channel has passed to another sound does nothing. Chunks stay cached until Forget or
 * the destructor, and both halt the channels using them before freeing.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kMixChannels = 32;

// The mixer's state belongs to the whole process, so this is too: set once Open succeeds, cleared
// by the destructor.
bool openInProcess = false;

// Brings up SDL audio on the named driver (null: SDL's own choice) and opens the mixer.
bool TryOpen(const char* driver) {
    if (driver != nullptr) {
        // Overrides SDL_AUDIODRIVER too: a headless run must never reach for a sound card.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint matters only while SDL starts up; left in place, it would also bind a later open
    // that wants the default driver.
    if (driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!ok) {
        log::Warning("audio: SDL audio ({}) did not start: {}", driver ? driver : "default driver",
                     SDL_GetError());
        return false;
    }
    // No format changes allowed: clips are converted to exactly this format.
    if (Mix_OpenAudioDevice(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
        log::Warning("audio: cannot open a sound device on the {} driver: {}",
                     SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "default", Mix_GetError());
        // SDL counts subsystem starts, so without this the next attempt would keep the driver
        // already running instead of switching to the dummy.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioDriverChoice choice) {
    if (openInProcess) {
        log::Error("audio: the SDL mixer is already open in this process; this world gets no sound");
        return nullptr;
    }
    // Asking for the dummy driver skips the first attempt altogether; a default that fails falls
    // through to the dummy.
    bool ok = choice == AudioDriverChoice::Default && TryOpen(nullptr);
    if (!ok) {
        ok = TryOpen("dummy");
    }
    if (!ok) {
        log::Error("audio: no SDL audio device could be opened, not even the dummy driver");
        return nullptr;
    }
    openInProcess = true;
    // Must match the size of channelVoice_, which is indexed by channel number.
    Mix_AllocateChannels(kMixChannels);
    log::Info("audio: SDL mixer open on the {} driver", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(kDeviceFrequency, kDeviceChannels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, int channels)
    : frequency_(frequency), channels_(channels), channelVoice_(kMixChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels are halted first because they read the chunks. Freeing a chunk made by
    // Mix_QuickLoad_RAW leaves its samples alone; those go with the pcm vectors after this body
    // ends.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) {
        Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openInProcess = false;
}

const char* SdlAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "none";
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    // Rounding to hundredths lets close pitches share a chunk: 1.234 and 1.23 both give 123. The
    // minimum of 1 keeps the step above zero.
    const int hundredths = std::max(1, static_cast<int>(std::lround(pitch * 100.0f)));
    auto key = std::make_pair(clip.id(), hundredths);
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second.chunk;
    }
    // Linear resampling: plain, and enough for synthesised effects.
    const double step = static_cast<double>(clip.frequency()) * hundredths / 100.0 / frequency_;
    const size_t inFrames = clip.frames();
    const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(static_cast<double>(inFrames) / step);
    Chunk c;
    // An empty clip still gets one silent frame, so the mixer is never handed an empty buffer.
    c.pcm.resize(std::max<size_t>(outFrames, 1) * static_cast<size_t>(channels_), 0);
    const auto& in = clip.samples();
    const int inChannels = clip.channels();
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * step;
        // Both neighbours stop at the last frame, so the end of the clip blends with itself
        // instead of reading past it. At position 0.5, samples 100 and 200 give 150.
        size_t i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double t = pos - static_cast<double>(i0);
        for (int ch = 0; ch < channels_; ++ch) {
            // A mono clip feeds both device channels; clip channels beyond the device's are left
            // out.
            int src = std::min(ch, inChannels - 1);
            double a = in[i0 * static_cast<size_t>(inChannels) + static_cast<size_t>(src)];
            double b = in[i1 * static_cast<size_t>(inChannels) + static_cast<size_t>(src)];
            c.pcm[f * static_cast<size_t>(channels_) + static_cast<size_t>(ch)] =
                static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    if (c.chunk == nullptr) {
        log::Error("audio: cannot make a mixer chunk of clip \"{}\": {}", clip.name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    // The chunk points into pcm. Moving the vector hands over the same buffer, so the pointer
    // stays good; copying it would not.
    chunks_.emplace(key, std::move(c));
    return chunk;
}

VoiceId SdlAudioBackend::Start(const AudioClip& clip, float pitch, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (chunk == nullptr) {
        return 0;
    }
    // The first -1 asks for any free channel; a loop count of -1 repeats without end and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
        log::Warning("audio: no free mixer channel for clip \"{}\"; it plays silent", clip.name());
        return 0;
    }
    // A channel keeps the volume of its last sound, so it is set on every start. 0.5 gives 64 of
    // 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    VoiceId id = next_++;
    // A channel that finished on its own is reused: the voice that had it is gone.
    if (VoiceId old = channelVoice_[static_cast<size_t>(channel)]; old != 0) {
        // If voice 3 ended on channel 0 and voice 9 now has it, a late Stop of voice 3 must not
        // cut off voice 9.
        voiceChannel_.erase(old);
    }
    channelVoice_[static_cast<size_t>(channel)] = id;
    voiceChannel_[id] = channel;
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) {
        return;
    }
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
    voiceChannel_.erase(voice);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlAudioBackend::SetSilenced(bool silenced) {
    // The master volume is separate from the channel volumes, so those are intact when silence is
    // lifted.
    Mix_MasterVolume(silenced ? 0 : MIX_MAX_VOLUME);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }
}

void SdlAudioBackend::Forget(const AudioClip& clip) {
    // Cached pitches are at least 1, so a pitch of 0 sorts before all entries of this clip and the
    // loop meets each of them.
    for (auto it = chunks_.lower_bound({clip.id(), 0});
         it != chunks_.end() && it->first.first == clip.id();) {
        // A channel still playing the chunk must let go of it before it is freed.
        for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel) {
            // Mix_GetChunk still names the last chunk after a sound has ended, so Mix_Playing is
            // asked too. It counts paused channels as playing, and those must let go as well.
            if (Mix_GetChunk(channel) == it->second.chunk && Mix_Playing(channel) != 0) {
                Mix_HaltChannel(channel);
                voiceChannel_.erase(channelVoice_[static_cast<size_t>(channel)]);
                channelVoice_[static_cast<size_t>(channel)] = 0;
            }
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

}  // namespace engine
