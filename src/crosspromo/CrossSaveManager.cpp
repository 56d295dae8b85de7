/*
 * Creates the cross-promotion save file if it is missing, then rewrites it from the in-memory
 * record on each pause or quit callback.
 */
#include "src/crosspromo/CrossSaveManager.h"

#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossIOHelper.h"
#include "src/crosspromo/CrossSaveData.h"

namespace reef {

void CrossSaveManager::Awake() {
    const std::string folder = CrossGameDefines::SAVEDATA_DIRECTORY();
    if (folder.empty()) {
        return;
    }
    CrossIOHelper::CreateDirectory(folder);
    const std::string file = CrossGameDefines::SAVEDATA_FILENAME();
    // An existing file is not read here; only a missing one makes Instance() supply the record
    // that becomes its first content.
    if (!CrossIOHelper::IsFileExists(file)) {
        CrossIOHelper::SetData(file, CrossSaveData::Instance().ToJson());
    }
}

bool CrossSaveManager::Save() {
    const CrossSaveData* record = CrossSaveData::Loaded();
    if (record == nullptr) {
        return true;  // nothing read, nothing to write
    }
    const std::string file = CrossGameDefines::SAVEDATA_FILENAME();
    // An empty path counts as a failed write, unlike the absent record above.
    return !file.empty() && CrossIOHelper::SetData(file, record->ToJson());
}

void CrossSaveManager::OnApplicationPause(bool /*paused*/) {
    Save();
}

void CrossSaveManager::OnApplicationQuit() {
    Save();
}

}  // namespace reef
