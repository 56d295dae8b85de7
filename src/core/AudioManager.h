#pragma once
// Plays every sound of the game by its AudioType: effects on pooled sound
// objects that go back to the pool after one clip length, the music on one
// source of its own. Volumes and mutes come from the player's sound settings.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "src/core/AudioType.h"
#include "src/core/ISoundSettings.h"
#include "src/core/MonoSingleton.h"

namespace reef {

class AudioManager : public MonoSingleton<AudioManager> {
public:
    std::map<AudioType, std::shared_ptr<const engine::AudioClip>> clipDic;
    engine::Ref<engine::GameObject> effectClip;
    engine::Ref<engine::GameObject> bgmClip;
    // Sources that effects were played on, each once, so volume and mute changes reach them.
    std::vector<engine::Ref<engine::AudioSource>> effects;
    engine::Ref<engine::AudioSource> bgm;

    void Awake() override;

    void PlaySound(AudioType sound, float pitch = 1, bool loop = false);
    // As PlaySound, but the loop switch stays as the pooled object has it, and the
    // object goes back to the pool after the clip only when `close` is set; otherwise
    // the caller owns it. Null when effects are muted.
    engine::AudioSource* PlaySound_(AudioType sound, float pitch = 1, bool close = true);
    void ChangeBgm(AudioType sound);
    void ChangeBgmVolume(float volume);
    void ChangeEffectVolume(float volume);
    void MuteBgm(bool mute);
    void MuteEffect(bool mute);
    void PauseBGM();
    void ResumeBGM();
    void PlayLatter(std::shared_ptr<const engine::AudioClip> clip, float delay);
    std::shared_ptr<const engine::AudioClip> getaudio(AudioType sound) const;

    ISoundSettings& saveData() const { return *saveData_; }

private:
    engine::AudioSource* TakeEffectSource();
    // Plays an effect on a pooled object; `loop` unset leaves the object's switch as it is.
    engine::AudioSource* StartEffect(AudioType sound, float pitch, std::optional<bool> loop, bool close);
    void Remember(engine::AudioSource* source);
    engine::Routine PlayLater(std::shared_ptr<const engine::AudioClip> clip, double delay);

    ISoundSettings* saveData_ = nullptr;
};

}  // namespace reef
