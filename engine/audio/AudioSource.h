#pragma once
// A component that plays one clip at a time: pitch, volume, loop, mute, pause.
// It keeps its own playback clock (clip seconds advance by frame time × pitch),
// so isPlaying and time are the same on every backend.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Audio;

enum class AudioTimeMode {
    Unscaled,  // wall time, as a real mixer plays: the default
    Scaled,    // game time: a time scale of 0 holds the sound where it is
};

class AudioSource : public Component {
public:
    // Plays each time the object is enabled (a pooled sound object restarts).
    bool playOnAwake = false;
    AudioTimeMode timeMode = AudioTimeMode::Unscaled;

    static void Reflect(TypeBuilder<AudioSource>& t);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops the one playing. Copies (Instantiate, prefabs) keep a clip
    // by its resource path, so a clip made in code does not survive a copy.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // The clip's resource path, loaded through the audio service on the next Play.
    void SetClipPath(std::string resourcePath);
    const std::string& clipPath() const { return clipPath_; }

    float pitch() const { return pitch_; }
    // 0.01 to 10; timing follows at once, the mixer from the next Play.
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    // 0 to 1; reaches a playing sound at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // From the beginning, whatever was playing.
    void Play();
    void Stop();
    // Holds the sound; UnPause goes on from there, Play starts again.
    void Pause();
    void UnPause();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    double time() const { return position_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    IAudioBackend* Backend() const;
    void Halt();
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<const AudioClip> clip_;
    std::string clipPath_;
    float pitch_ = 1;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;

    bool playing_ = false;
    bool paused_ = false;
    bool heldByTimeScale_ = false;
    double position_ = 0;
    uint64_t playFrame_ = 0;
    VoiceId voice_ = 0;
};

template <>
struct FieldIO<AudioTimeMode> {
    static bool Read(AudioTimeMode& out, const Json& v, ReadContext&);
    static Json Write(const AudioTimeMode& v, WriteContext&);
};

// Adds the audio component types, with their document fields.
void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace engine
