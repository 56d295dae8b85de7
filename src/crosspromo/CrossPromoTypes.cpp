/*
 * Adds the cross-promotion components to a registry under the names that documents use for them.
 */
#include "src/crosspromo/CrossPromoTypes.h"

#include "engine/video/VideoPlayer.h"
#include "src/crosspromo/CrossDownManager.h"
#include "src/crosspromo/CrossDownloadIndicator.h"
#include "src/crosspromo/CrossGifItem.h"
#include "src/crosspromo/CrossPrefab.h"
#include "src/crosspromo/CrossPromoTrigger.h"
#include "src/crosspromo/CrossSaveManager.h"

namespace reef {

void RegisterCrossPromoTypes(engine::ComponentRegistry& registry) {
    // CrossPrefab refers to video players, so their type must be known too. The lookup avoids
    // registering it again when the registry already has it.
    if (registry.Find("VideoPlayer") == nullptr) {
        engine::RegisterVideoTypes(registry);
    }
    registry.Add<CrossDownManager>("CrossDownManager");
    registry.Add<CrossSaveManager>("CrossSaveManager");
    registry.Add<CrossPrefab>("CrossPrefab");
    registry.Add<CrossGifItem>("CrossGifItem");
    registry.Add<CrossPromoTrigger>("CrossPromoTrigger");
    registry.Add<CrossDownloadIndicator>("CrossDownloadIndicator");
}

}  // namespace reef
