/*
 * Loads the sound templates and clips once, then plays effects and music on pooled objects.
 * Awake() fills the clip table and fixes which sound settings are used. Effects pass through
 * StartEffect(), which announces the sound, checks the mute, takes a source from the pool and
 * remembers it for later volume changes. Music keeps a single source, made at the first
 * ChangeBgm() and reused after that. Delayed clips take their own path through a coroutine.
 */
#include "src/core/AudioManager.h"

#include "src/core/EventCenter.h"

#include "engine/audio/Audio.h"
#include "src/core/GameObjectPool.h"

namespace reef {

namespace {

// A function-local static is built on first use, so a source can be registered even while other
// globals are still being initialised.
std::function<ISoundSettings&()>& SettingsSource() {
    static std::function<ISoundSettings&()> source;
    return source;
}

}  // namespace

// Has to run before the manager's Awake(), which keeps the address of the settings it finds; a
// source given later does not change the manager's settings.
void UseSoundSettings(std::function<ISoundSettings&()> source) {
    SettingsSource() = std::move(source);
}

// The manager holds on to the returned object by address, so a registered source must return a
// reference that outlives it. The fallback is static for the same reason.
ISoundSettings& CurrentSoundSettings() {
    if (SettingsSource()) {
        return SettingsSource()();
    }
    static MemorySoundSettings fallback;
    return fallback;
}

// saveData() dereferences a pointer that is set here, so the play, volume and mute methods may be
// called only after this has run.
void AudioManager::Awake() {
    // First, so a manager whose templates are refused still plays (silently) instead of crashing.
    saveData_ = &CurrentSoundSettings();
    effects.clear();
    engine::IResourceProvider* res = world().resources();
    if (res != nullptr) {
        effectClip = engine::Ref<engine::GameObject>(res->LoadPrefab("Prefabs/Sound/EffectClip"));
        bgmClip = engine::Ref<engine::GameObject>(res->LoadPrefab("Prefabs/Sound/BgmClip"));
    }
    if (!effectClip || !bgmClip) {
        engine::log::Error(
            "AudioManager: the sound object templates Prefabs/Sound/EffectClip and "
            "Prefabs/Sound/BgmClip are needed; sounds stay silent without them");
    }
    auto& audio = world().Service<engine::Audio>();
    for (AudioType type : AllAudioTypes()) {
        // A missing clip is reported by the audio service with its path and left out.
        if (auto clip = audio.LoadClip(AudioResourcePath(type))) {
            clipDic[type] = std::move(clip);
        }
    }
}

// Uses find() because operator[] would add an empty entry for a missing clip; callers get null and
// skip the sound.
std::shared_ptr<const engine::AudioClip> AudioManager::getaudio(AudioType sound) const {
    auto it = clipDic.find(sound);
    return it == clipDic.end() ? nullptr : it->second;
}

// The pool can hand out a source that is already listed, so it is searched for before being added.
// Dead references are cleared first, which keeps the list from growing with destroyed objects.
void AudioManager::Remember(engine::AudioSource* source) {
    std::erase_if(effects, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    for (const auto& s : effects) {
        if (s.get() == source) {
            return;
        }
    }
    effects.emplace_back(source);
}

engine::AudioSource* AudioManager::TakeEffectSource() {
    if (!effectClip) {
        return nullptr;
    }
    engine::GameObject* go = GameObjectPool::Instance()->CreateObject(effectClip.get(), transform());
    auto* source = go != nullptr ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr && go != nullptr) {
        engine::log::Error("AudioManager: {} has no AudioSource", go->path());
    }
    return source;
}

void AudioManager::PlaySound(AudioType sound, float pitch, bool loop) {
    StartEffect(sound, pitch, loop, true);
}

engine::AudioSource* AudioManager::PlaySound_(AudioType sound, float pitch, bool close) {
    return StartEffect(sound, pitch, std::nullopt, close);
}

engine::AudioSource* AudioManager::StartEffect(AudioType sound, float pitch, std::optional<bool> loop,
                                               bool close) {
    // Captions tell of the sound even when effects are muted: a player may mute them for not
    // hearing them.
    EventCenter::Broadcast(EventTypeEnum::SoundPlayed, static_cast<int>(sound));
    if (saveData().MuteEffect()) {
        return nullptr;
    }
    auto clip = getaudio(sound);
    if (!clip) {
        engine::log::Warning("AudioManager: no clip for {}; the sound is skipped", AudioTypeName(sound));
        return nullptr;
    }
    engine::AudioSource* source = TakeEffectSource();
    if (source == nullptr) {
        return nullptr;
    }
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetVolume(saveData().EffectVolume());
    // Tests whether a loop choice was given, not its value: PlaySound() with loop false still gets
    // here and clears a switch left on by an earlier use.
    if (loop) {
        source->SetLoop(*loop);
    }
    source->Play();
    Remember(source);
    if (close) {
        // One clip length of game time, looping or not: the pool gets it back then.
        GameObjectPool::Instance()->CloseGameObjectDelay(source->gameObject(),
                                                         static_cast<float>(clip->length()));
    }
    return source;
}

void AudioManager::ChangeBgm(AudioType sound) {
    // The music object is made on first need. Later calls swap the clip on the same source, so two
    // tracks never overlap here.
    if (!bgm) {
        if (!bgmClip) {
            return;
        }
        engine::GameObject* go = GameObjectPool::Instance()->CreateObject(bgmClip.get(), transform());
        bgm = engine::Ref<engine::AudioSource>(go != nullptr ? go->GetComponent<engine::AudioSource>()
                                                             : nullptr);
        if (!bgm) {
            engine::log::Error("AudioManager: the music object has no AudioSource");
            return;
        }
    }
    auto clip = getaudio(sound);
    if (!clip) {
        engine::log::Warning("AudioManager: no clip for {}; the music stays as it was", AudioTypeName(sound));
        return;
    }
    bgm->SetClip(clip);
    // The stored volume, even while the music is muted: that is how the menu has always behaved.
    bgm->SetVolume(saveData().BgmVolume());
    bgm->Play();
}

void AudioManager::ChangeBgmVolume(float volume) {
    saveData().SetBgmVolume(volume);
    if (bgm) {
        bgm->SetVolume(volume);
    }
}

void AudioManager::ChangeEffectVolume(float volume) {
    saveData().SetEffectVolume(volume);
    for (const auto& s : effects) {
        if (s) {
            s->SetVolume(volume);
        }
    }
}

// Muting sets the source's volume to zero and lets it run on, so the track is further along when
// unmuted. The stored volume is untouched: with 0.6 stored, unmuting brings back 0.6.
void AudioManager::MuteBgm(bool mute) {
    saveData().SetMuteBgm(mute);
    if (bgm) {
        bgm->SetVolume(mute ? 0.0f : saveData().BgmVolume());
    }
}

// Silences effects already started; new ones are stopped earlier, in StartEffect(), while the flag
// is set.
void AudioManager::MuteEffect(bool mute) {
    saveData().SetMuteEffect(mute);
    for (const auto& s : effects) {
        if (s) {
            s->SetVolume(mute ? 0.0f : saveData().EffectVolume());
        }
    }
}

// The source and its clip are kept, so ResumeBGM() can play the same track again.
void AudioManager::PauseBGM() {
    if (bgm) {
        bgm->Stop();
    }
}

void AudioManager::ResumeBGM() {
    if (bgm) {
        bgm->Play();  // from the start of the clip
    }
}

void AudioManager::PlayLatter(std::shared_ptr<const engine::AudioClip> clip, float delay) {
    StartCoroutine(PlayLater(std::move(clip), delay));
}

// The clip is taken by value, so the coroutine shares ownership and the clip stays alive through
// the wait.
engine::Routine AudioManager::PlayLater(std::shared_ptr<const engine::AudioClip> clip, double delay) {
    co_await engine::WaitForSeconds(delay);
    if (!clip) {
        engine::log::Warning("AudioManager.PlayLatter: no clip given; nothing is played");
        co_return;
    }
    engine::AudioSource* source = TakeEffectSource();
    if (source == nullptr) {
        co_return;
    }
    source->SetClip(clip);
    // Pitch, volume and loop are all set because a pooled source may still carry the values of its
    // last use.
    source->SetPitch(1);
    source->SetVolume(1);
    source->SetLoop(false);
    source->Play();
    GameObjectPool::Instance()->CloseGameObjectDelay(source->gameObject(),
                                                     static_cast<float>(clip->length()));
}

}  // namespace reef
