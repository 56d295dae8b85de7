/*
 * Ties component classes to the strings by which the registry knows them. Each string stands apart
 * from the C++ class name, so renaming a class must leave its string as it is, or documents that
 * use the old name no longer match. A class added here needs its header included above as well.
 */
#include "src/ui/UiGameTypes.h"

#include "src/ui/CaptionStrip.h"
#include "src/ui/KeepOnLoad.h"
#include "src/ui/LevelItem.h"
#include "src/ui/RewardAdCard.h"
#include "src/ui/ShowArrow.h"
#include "src/ui/StagePanel.h"
#include "src/ui/TipsPanel.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "src/ui/UITag.h"
#include "src/ui/WatchAgainButton.h"

namespace reef {

void RegisterUiGameTypes(engine::ComponentRegistry& registry) {
    registry.Add<UIBase>("UIBase");
    registry.Add<WatchAgainButton>("WatchAgainButton");
    registry.Add<UIManager>("UIManager");
    registry.Add<UIController>("UIController");
    registry.Add<UITag>("UITag");
    registry.Add<CaptionStrip>("CaptionStrip");
    registry.Add<TipsPanel>("TipsPanel");
    registry.Add<RewardAdCard>("RewardAdCard");
    registry.Add<StagePanel>("StagePanel");
    registry.Add<LevelItem>("LevelItem");
    registry.Add<KeepOnLoad>("KeepOnLoad");
    registry.Add<ShowArrow>("ShowArrow");
}

}  // namespace reef
