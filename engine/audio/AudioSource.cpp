/*
 * Plays one clip through the audio backend while keeping its own clock. Play starts a voice and
 * rewinds, and Update then adds frame time times pitch until the clip ends or wraps. That clock
 * alone decides when the sound is over; the backend is not asked. A voice_ of 0 means there is no
 * voice: backend calls are then skipped, but the clock runs on, so timing is the same without
 * sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
// Sums of 1/50 s steps fall just short of round values: a one-second clip ends
// after fifty frames, not fifty-one.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    // A loaded clip reports its own path; otherwise the path still waiting to be loaded is given.
    // Pitch and volume go through their setters, so values from a document meet the same limits as
    // values set in code.
    t.Property<std::string>(
         "clip", [](const AudioSource& s) { return s.clip_ ? s.clip_->resourcePath() : s.clipPath_; },
         [](AudioSource& s, const std::string& path) { s.SetClipPath(path); })
        .Property<float>(
            "pitch", [](const AudioSource& s) { return s.pitch_; },
            [](AudioSource& s, const float& v) { s.SetPitch(v); })
        .Property<float>(
            "volume", [](const AudioSource& s) { return s.volume_; },
            [](AudioSource& s, const float& v) { s.SetVolume(v); })
        .Property<bool>(
            "loop", [](const AudioSource& s) { return s.loop_; },
            [](AudioSource& s, const bool& v) { s.loop_ = v; })
        .Property<bool>(
            "mute", [](const AudioSource& s) { return s.mute_; },
            [](AudioSource& s, const bool& v) { s.mute_ = v; })
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("timeMode", &AudioSource::timeMode);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held leaves its playback running.
    if (clip == clip_) {
        return;
    }
    Stop();
    clip_ = std::move(clip);
    clipPath_ = clip_ ? clip_->resourcePath() : std::string();
}

void AudioSource::SetClipPath(std::string resourcePath) {
    // Stops even when the path is the same as before. Dropping the clip makes the next Play load
    // again from the new path.
    Stop();
    clip_.reset();
    clipPath_ = std::move(resourcePath);
}

void AudioSource::SetPitch(float pitch) {
    // Written as a negated range test so that NaN, which fails every comparison, is caught too. A
    // pitch of 20 becomes 10, 0 becomes 0.01, and NaN or infinity becomes 1.
    if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
        float fixed = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
        log::Warning("audio source {}: pitch {} is out of range {}..{}; using {}",
                     gameObject() ? path() : "(new)", pitch, kMinPitch, kMaxPitch, fixed);
        pitch = fixed;
    }
    pitch_ = pitch;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (IAudioBackend* b = Backend(); b != nullptr && voice_ != 0) {
        b->SetVolume(voice_, EffectiveVolume());
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (IAudioBackend* b = Backend(); b != nullptr && voice_ != 0) {
        b->SetVolume(voice_, EffectiveVolume());
    }
}

IAudioBackend* AudioSource::Backend() const {
    if (gameObject() == nullptr) {
        return nullptr;
    }
    // Looked up, not made: a source going away at the world's end must not start a mixer.
    Audio* audio = world().FindService<Audio>();
    return audio ? &audio->backend() : nullptr;
}

void AudioSource::Play() {
    // The old voice has to be stopped before voice_ is overwritten, or nothing could reach it any
    // more.
    Halt();
    if (!clip_ && !clipPath_.empty()) {
        clip_ = world().Service<Audio>().LoadClip(clipPath_);
    }
    if (!clip_) {
        log::Warning("audio source {}: Play with no clip{}", path(),
                     clipPath_.empty() ? std::string() : " (\"" + clipPath_ + "\" did not load)");
        return;
    }
    playing_ = true;
    paused_ = false;
    position_ = 0;
    playFrame_ = world().time().frameCount;
    // A new voice starts unpaused, so the flag must agree; if the time scale is 0, the next
    // counted Update pauses it.
    heldByTimeScale_ = false;
    voice_ = world().Service<Audio>().backend().Start(*clip_, pitch_, EffectiveVolume(), loop_);
}

void AudioSource::Halt() {
    if (voice_ != 0) {
        // The backend can be gone while the world is closing; the voice id is dropped all the
        // same.
        if (IAudioBackend* b = Backend()) {
            b->Stop(voice_);
        }
        voice_ = 0;
    }
    playing_ = false;
    paused_ = false;
}

void AudioSource::Stop() {
    Halt();
    position_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) {
        return;
    }
    paused_ = true;
    if (IAudioBackend* b = Backend(); b != nullptr && voice_ != 0) {
        b->SetPaused(voice_, true);
    }
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) {
        return;
    }
    paused_ = false;
    // Resumed time starts counting from the next frame, as after Play.
    playFrame_ = world().time().frameCount;
    if (IAudioBackend* b = Backend(); b != nullptr && voice_ != 0) {
        // A time scale of 0 may still hold the sound, so the voice is not simply resumed. The flag
        // can be out of date, as Update leaves it alone during a pause; the next counted frame
        // corrects it.
        b->SetPaused(voice_, heldByTimeScale_);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Halt();
}

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip_) {
        return;
    }
    // The frame that started the sound has already been spent before it began.
    if (world().time().frameCount == playFrame_) {
        return;
    }
    const bool scaled = timeMode == AudioTimeMode::Scaled;
    const bool hold = scaled && world().time().timeScale <= 0;
    if (hold != heldByTimeScale_) {
        heldByTimeScale_ = hold;
        if (IAudioBackend* b = Backend(); b != nullptr && voice_ != 0) {
            b->SetPaused(voice_, hold);
        }
    }
    // At pitch 2 a frame of 0.02 s moves the clip on by 0.04 s.
    position_ += (scaled ? world().time().deltaTime : world().time().unscaledDeltaTime) * pitch_;
    const double length = clip_->length();
    if (position_ + kEndEpsilon >= length) {
        if (loop_ && length > 0) {
            // Whole lengths are taken off, so a long frame may skip several loops: 2.3 s into a 1
            // s clip becomes 0.3. A position just short of the end can come out slightly negative,
            // hence the max. An empty clip cannot wrap and stops instead.
            position_ = std::max(0.0, position_ - length * std::floor((position_ + kEndEpsilon) / length));
        } else {
            Stop();
        }
    }
}

// Takes the name or its number; for anything else it returns false and leaves `out` as it was.
bool FieldIO<AudioTimeMode>::Read(AudioTimeMode& out, const Json& v, ReadContext&) {
    if (v == "Unscaled" || v == 0) {
        out = AudioTimeMode::Unscaled;
        return true;
    }
    if (v == "Scaled" || v == 1) {
        out = AudioTimeMode::Scaled;
        return true;
    }
    return false;
}

Json FieldIO<AudioTimeMode>::Write(const AudioTimeMode& v, WriteContext&) {
    return v == AudioTimeMode::Scaled ? "Scaled" : "Unscaled";
}

void RegisterAudioTypes(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
}

}  // namespace engine
