/*
 * Creates the first save file and decides when the loaded record is written again. LateUpdate
 * writes marked changes at a limited rate and, more rarely, compares the record's text with the
 * last one written; quitting and focus changes call Save directly. Save checks its reasons to
 * refuse (donsave, no record, no file name, a protected file) before WriteRecord, which hands the
 * written text back to the record for that comparison.
 */
#include "src/save/SaveManager.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/save/GameDefines.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveData.h"
#include "src/save/SaveFile.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

bool WriteRecord(SaveData& record, const std::string& filename) {
    std::error_code ec;
    fs::create_directories(fs::path(filename).parent_path(), ec);
    if (ec) {
        engine::log::Error("save folder for {} cannot be created: {}; not saved", filename, ec.message());
        return false;
    }
    std::string text = SaveCodec::ToText(record);
    std::string error;
    if (!SaveFile::WriteAtomically(filename, text, error)) {
        engine::log::Error("save failed, the previous save file stays as it was: {}", error);
        return false;
    }
    // Noted only after a successful write. After a failure savedText stays the old one, so the
    // periodic check in LateUpdate can still see the difference although the change mark has been
    // taken.
    record.NoteSaved(std::move(text));
    return true;
}

}  // namespace

void SaveManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    const std::string directory = GameDefines::SAVEDATA_DIRECTORY();
    if (directory.empty()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        engine::log::Error("save folder {} cannot be created: {}", directory, ec.message());
    }
    const std::string filename = GameDefines::SAVEDATA_FILENAME();
    engine::log::Info("{}", filename);
    // The link itself is looked at, so a dangling one counts as an existing file and is not
    // written over.
    if (!fs::exists(fs::symlink_status(filename, ec))) {
        WriteRecord(SaveData::GetDefaultSaveData(), filename);
    }
}

bool SaveManager::Save() {
    if (donsave) {
        return false;
    }
    SaveData* record = SaveData::Loaded();
    if (record == nullptr) {
        return false;
    }
    const std::string filename = GameDefines::SAVEDATA_FILENAME();
    if (filename.empty()) {
        return false;
    }
    if (SaveData::FileProtected()) {
        engine::log::Error("not saved: {} holds a bad save that could not be kept aside", filename);
        return false;
    }
    return WriteRecord(*record, filename);
}

void SaveManager::LateUpdate() {
    SaveData* record = SaveData::Loaded();
    if (record == nullptr || donsave) {
        return;
    }
    sinceCheck_ += time().unscaledDeltaTime;
    sinceWrite_ += time().unscaledDeltaTime;
    // A slider dragged for seconds is one change, not one write per frame.
    if (sinceWrite_ >= kMinWriteSeconds && record->TakeChanged()) {
        // TakeChanged is asked only once the minimum has passed, so an earlier mark waits: after a
        // write at 0 s, a change marked at 0.1 s goes out in the first frame at or after 0.5 s.
        sinceCheck_ = 0;
        sinceWrite_ = 0;
        Save();
        return;
    }
    if (sinceCheck_ >= kCheckSeconds) {
        sinceCheck_ = 0;
        if (SaveCodec::ToText(*record) != record->savedText()) {
            sinceWrite_ = 0;
            Save();
        }
    }
}

void SaveManager::OnApplicationQuit() {
    Save();
}

void SaveManager::OnApplicationFocus(bool) {
    Save();
}

void SaveManager::OnApplicationPause(bool) {}

}  // namespace reef
