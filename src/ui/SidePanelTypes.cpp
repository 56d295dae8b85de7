#include "src/ui/SidePanelTypes.h"

#include "src/ui/PlayerInfoPanel.h"
#include "src/ui/RankItem.h"
#include "src/ui/RankPanel.h"

namespace reef {

void RegisterSidePanelTypes(engine::ComponentRegistry& registry) {
    registry.Add<RankPanel>("RankPanel");
    registry.Add<RankItem>("RankItem");
    registry.Add<PlayerInfoPanel>("PlayerInfoPanel");
}

}  // namespace reef
