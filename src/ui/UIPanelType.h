#pragma once
// Every panel of the game by number; a panel's template is the resource
// "Prefabs/UI/" followed by the type's name.

#include <optional>
#include <string>
#include <string_view>

namespace reef {

enum class UIPanelType {
    ShopPanel = 0,
    TrophyPanel = 1,
    StagePanel = 2,
    WeaponPanel = 3,
    SettingPanel = 4,
    RankPanel = 5,
    PlayerInfoPanel = 6,
    BattlePanel = 7,
    FailPanel = 8,
    SuccessPanel = 9,
    TipsPanel = 10,
    SuperWeaponPanel = 11,
    RatePanel = 12,
    RefreshTrophyPanel = 13,
    OnlineRevenuePanel = 15,
    TryWeaponPanel = 16,
    RookiePanel = 17,
    LuckyWheelPanel = 18,
    HookPanel = 19,
    Revive = 20,
    Setting = 21,
    Illustrated = 22,
    ShowArrow = 23,
    CumulativeMoneyPanel = 24,
    GetStrengthPanel = 25,
    BowlController = 26,
    ShowEnemyPanel = 27,
    ShowNewFishPanel = 28,
    GetFreeWeapon = 29,
    MaxAskPanel = 30,
    // Ours: the battle's pause and the question before leaving a battle or the game.
    PausePanel = 31,
    ConfirmPanel = 32,
    // Ours: the daily free gift (the ShopPanel component) as a pop-up of its own.
    DailyGiftPanel = 33,
};

// The member name ("BattlePanel"); the number for a value that names no panel.
std::string UIPanelTypeName(UIPanelType type);
// The panel of that member name, or nothing.
std::optional<UIPanelType> ParseUIPanelType(std::string_view name);
// "Prefabs/UI/<name>".
std::string UIPanelTemplatePath(UIPanelType type);

}  // namespace reef
