/*
 * Converts panel types to names and back through a single table, and builds from the name the
 * resource path UIManager loads a panel's template from. Both lookups are linear scans of that
 * table, so a new type needs just one new entry to work in both directions.
 */
#include "src/ui/UIPanelType.h"

#include <array>
#include <utility>

namespace reef {
namespace {

// Each string is also the template's file name, so renaming one means renaming the prefab. The
// size must equal the number of entries: too small does not compile, while too large leaves a
// trailing pair with a null name, which the lookups below must not read as text.
constexpr std::array<std::pair<UIPanelType, const char*>, 33> kNames{{
    {UIPanelType::ShopPanel, "ShopPanel"},
    {UIPanelType::TrophyPanel, "TrophyPanel"},
    {UIPanelType::StagePanel, "StagePanel"},
    {UIPanelType::WeaponPanel, "WeaponPanel"},
    {UIPanelType::SettingPanel, "SettingPanel"},
    {UIPanelType::RankPanel, "RankPanel"},
    {UIPanelType::PlayerInfoPanel, "PlayerInfoPanel"},
    {UIPanelType::BattlePanel, "BattlePanel"},
    {UIPanelType::FailPanel, "FailPanel"},
    {UIPanelType::SuccessPanel, "SuccessPanel"},
    {UIPanelType::TipsPanel, "TipsPanel"},
    {UIPanelType::SuperWeaponPanel, "SuperWeaponPanel"},
    {UIPanelType::RatePanel, "RatePanel"},
    {UIPanelType::RefreshTrophyPanel, "RefreshTrophyPanel"},
    {UIPanelType::OnlineRevenuePanel, "OnlineRevenuePanel"},
    {UIPanelType::TryWeaponPanel, "TryWeaponPanel"},
    {UIPanelType::RookiePanel, "RookiePanel"},
    {UIPanelType::LuckyWheelPanel, "LuckyWheelPanel"},
    {UIPanelType::HookPanel, "HookPanel"},
    {UIPanelType::Revive, "Revive"},
    {UIPanelType::Setting, "Setting"},
    {UIPanelType::Illustrated, "Illustrated"},
    {UIPanelType::ShowArrow, "ShowArrow"},
    {UIPanelType::CumulativeMoneyPanel, "CumulativeMoneyPanel"},
    {UIPanelType::GetStrengthPanel, "GetStrengthPanel"},
    {UIPanelType::BowlController, "BowlController"},
    {UIPanelType::ShowEnemyPanel, "ShowEnemyPanel"},
    {UIPanelType::ShowNewFishPanel, "ShowNewFishPanel"},
    {UIPanelType::GetFreeWeapon, "GetFreeWeapon"},
    {UIPanelType::MaxAskPanel, "MaxAskPanel"},
    {UIPanelType::PausePanel, "PausePanel"},
    {UIPanelType::ConfirmPanel, "ConfirmPanel"},
    {UIPanelType::DailyGiftPanel, "DailyGiftPanel"},
}};

}  // namespace

std::string UIPanelTypeName(UIPanelType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    // A type without an entry yields its number: a value of 99 gives "99" and so the path
    // "Prefabs/UI/99". ParseUIPanelType does not turn such a number back into a type.
    return std::to_string(static_cast<int>(type));
}

// The match is exact and case-sensitive: "BattlePanel" is found, while "battlepanel" or an empty
// name gives nullopt.
std::optional<UIPanelType> ParseUIPanelType(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

std::string UIPanelTemplatePath(UIPanelType type) {
    return "Prefabs/UI/" + UIPanelTypeName(type);
}

}  // namespace reef
