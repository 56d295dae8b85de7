#include "src/save/SaveSoundSettings.h"

#include "src/save/SaveData.h"

namespace reef {

// Always the record loaded now: it is replaced when a bad file is set aside or the save is cleared.
bool SaveSoundSettings::MuteBgm() const {
    return SaveData::Instance().MuteBgm;
}
void SaveSoundSettings::SetMuteBgm(bool mute) {
    SaveData::Instance().MuteBgm = mute;
}
bool SaveSoundSettings::MuteEffect() const {
    return SaveData::Instance().MuteEffect;
}
void SaveSoundSettings::SetMuteEffect(bool mute) {
    SaveData::Instance().MuteEffect = mute;
}
float SaveSoundSettings::BgmVolume() const {
    return static_cast<float>(SaveData::Instance().BgmVolume);
}
void SaveSoundSettings::SetBgmVolume(float volume) {
    SaveData::Instance().BgmVolume = volume;
}
float SaveSoundSettings::EffectVolume() const {
    return static_cast<float>(SaveData::Instance().EffectVolume);
}
void SaveSoundSettings::SetEffectVolume(float volume) {
    SaveData::Instance().EffectVolume = volume;
}

void SaveSoundSettings::Install() {
    UseSoundSettings([]() -> ISoundSettings& {
        static SaveSoundSettings settings;
        return settings;
    });
}

}  // namespace reef
