/*
 * Ties the names used in documents to the component classes of the side panels and their widgets,
 * through one function that adds them to the registry it is given.
 */
#include "src/ui/SidePanelTypes.h"

#include "src/ui/GetStrengthPanel.h"
#include "src/ui/JuHuaPanel.h"
#include "src/ui/LayoutElementTween.h"
#include "src/ui/LuckyWheelPanel.h"
#include "src/ui/OnlineRevenuePanel.h"
#include "src/ui/PlayerInfoPanel.h"
#include "src/ui/RankItem.h"
#include "src/ui/RankPanel.h"
#include "src/ui/RatePanel.h"
#include "src/ui/RookiePanel.h"
#include "src/ui/SettingPanel.h"
#include "src/ui/ShopPanel.h"
#include "src/ui/SideButtons.h"
#include "src/ui/TurntablePanel.h"
#include "src/ui/Turntable_table.h"
#include "src/ui/closetime.h"

namespace reef {

// Each string is the key its type is registered under and equals the class name, down to the
// lower-case closetime. Documents refer to the string, so renaming a class should leave its key as
// it is.
void RegisterSidePanelTypes(engine::ComponentRegistry& registry) {
    registry.Add<RankPanel>("RankPanel");
    registry.Add<RankItem>("RankItem");
    registry.Add<PlayerInfoPanel>("PlayerInfoPanel");
    registry.Add<LuckyWheelPanel>("LuckyWheelPanel");
    registry.Add<TurntablePanel>("TurntablePanel");
    registry.Add<Turntable_table>("Turntable_table");
    registry.Add<SideButtons>("SideButtons");
    registry.Add<OnlineRevenuePanel>("OnlineRevenuePanel");
    registry.Add<GetStrengthPanel>("GetStrengthPanel");
    registry.Add<RookiePanel>("RookiePanel");
    registry.Add<RatePanel>("RatePanel");
    registry.Add<ShopPanel>("ShopPanel");
    registry.Add<SettingPanel>("SettingPanel");
    registry.Add<JuHuaPanel>("JuHuaPanel");
    registry.Add<LayoutElementTween>("LayoutElementTween");
    registry.Add<closetime>("closetime");
}

}  // namespace reef
