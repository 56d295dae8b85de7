#pragma once
// The player's sound choices as the sound player reads and stores them. The
// game keeps them in the save record (src/save provides that store); without
// one installed, an in-memory store with full volumes stands in.

#include <functional>

namespace reef {

class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;
    virtual bool MuteBgm() const = 0;
    virtual void SetMuteBgm(bool mute) = 0;
    virtual bool MuteEffect() const = 0;
    virtual void SetMuteEffect(bool mute) = 0;
    virtual float BgmVolume() const = 0;
    virtual void SetBgmVolume(float volume) = 0;
    virtual float EffectVolume() const = 0;
    virtual void SetEffectVolume(float volume) = 0;
};

// Where sound players made from now on take their settings from; null restores the in-memory store.
void UseSoundSettings(std::function<ISoundSettings&()> source);
ISoundSettings& CurrentSoundSettings();

// Plain values, for tests and for running without a save record.
class MemorySoundSettings : public ISoundSettings {
public:
    bool muteBgm = false;
    bool muteEffect = false;
    float bgmVolume = 1;
    float effectVolume = 1;
    bool MuteBgm() const override { return muteBgm; }
    void SetMuteBgm(bool mute) override { muteBgm = mute; }
    bool MuteEffect() const override { return muteEffect; }
    void SetMuteEffect(bool mute) override { muteEffect = mute; }
    float BgmVolume() const override { return bgmVolume; }
    void SetBgmVolume(float volume) override { bgmVolume = volume; }
    float EffectVolume() const override { return effectVolume; }
    void SetEffectVolume(float volume) override { effectVolume = volume; }
};

}  // namespace reef
