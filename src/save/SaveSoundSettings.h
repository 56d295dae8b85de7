#pragma once
// The sound player's settings kept in the save record (MuteBgm, MuteEffect,
// BgmVolume, EffectVolume), read and written on the record that is loaded now.

#include "src/core/ISoundSettings.h"

namespace reef {

class SaveSoundSettings : public ISoundSettings {
public:
    bool MuteBgm() const override;
    void SetMuteBgm(bool mute) override;
    bool MuteEffect() const override;
    void SetMuteEffect(bool mute) override;
    float BgmVolume() const override;
    void SetBgmVolume(float volume) override;
    float EffectVolume() const override;
    void SetEffectVolume(float volume) override;

    // Makes the save record the sound player's settings from now on.
    static void Install();
};

}  // namespace reef
