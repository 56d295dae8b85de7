#include "src/save/SaveSoundSettings.h"

#include "src/save/SaveData.h"

namespace reef {

// Only a real change is marked: the stage screen sets the music volume every frame.
// Always the record loaded now: it is replaced when a bad file is set aside or the save is cleared.
bool SaveSoundSettings::MuteBgm() const {
    return SaveData::Instance().MuteBgm;
}
void SaveSoundSettings::SetMuteBgm(bool mute) {
    SaveData& save = SaveData::Instance();
    if (save.MuteBgm != mute) {
        save.MuteBgm = mute;
        save.MarkChanged();
    }
}
bool SaveSoundSettings::MuteEffect() const {
    return SaveData::Instance().MuteEffect;
}
void SaveSoundSettings::SetMuteEffect(bool mute) {
    SaveData& save = SaveData::Instance();
    if (save.MuteEffect != mute) {
        save.MuteEffect = mute;
        save.MarkChanged();
    }
}
float SaveSoundSettings::BgmVolume() const {
    return static_cast<float>(SaveData::Instance().BgmVolume);
}
void SaveSoundSettings::SetBgmVolume(float volume) {
    SaveData& save = SaveData::Instance();
    if (save.BgmVolume != volume) {
        save.BgmVolume = volume;
        save.MarkChanged();
    }
}
float SaveSoundSettings::EffectVolume() const {
    return static_cast<float>(SaveData::Instance().EffectVolume);
}
void SaveSoundSettings::SetEffectVolume(float volume) {
    SaveData& save = SaveData::Instance();
    if (save.EffectVolume != volume) {
        save.EffectVolume = volume;
        save.MarkChanged();
    }
}

void SaveSoundSettings::Install() {
    UseSoundSettings([]() -> ISoundSettings& {
        static SaveSoundSettings settings;
        return settings;
    });
}

}  // namespace reef
