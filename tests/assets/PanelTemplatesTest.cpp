// Every panel the game can push has its template, and the template builds a panel: a
// walk over UIPanelType, where only the home pages (placed in the menu scene) and the
// panels nothing opens are let off.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIPanelType.h"
#include "tests/support/TempDir.h"

namespace reef::test {
namespace {

// Shown as pages of the menu scene, never pushed.
const std::set<UIPanelType> kHomePages = {
    UIPanelType::ShopPanel,   UIPanelType::TrophyPanel,  UIPanelType::StagePanel,
    UIPanelType::WeaponPanel, UIPanelType::SettingPanel, UIPanelType::HookPanel,
};
// Nothing in the game opens these (the refresh panel is even refused by the stack).
const std::set<UIPanelType> kNeverOpened = {
    UIPanelType::RefreshTrophyPanel, UIPanelType::SuperWeaponPanel,
    UIPanelType::TryWeaponPanel,     UIPanelType::Revive,
    UIPanelType::MaxAskPanel,
};

TEST(PanelTemplates, EveryPanelTheGamePushesHasATemplateThatBuildsAPanel) {
    engine::log::SetPrinting(false);
    engine::World world;
    const auto data = TestTempDir("panel_templates");
    world.Service<engine::Environment>().paths.persistentData = data;
    engine::Resources resources(world, {REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
    world.SetResources(&resources);
    engine::RegisterUiTypes(world.registry());
    engine::RegisterPhysicsTypes(world.registry());
    engine::RegisterAnimTypes(world.registry());
    engine::RegisterRenderTypes(world.registry());
    RegisterGameTypes(world.registry());
    int pushed = 0;
    for (int value = 0; value < 64; ++value) {
        const auto type = static_cast<UIPanelType>(value);
        const std::string name = UIPanelTypeName(type);
        if (!ParseUIPanelType(name) || kHomePages.contains(type) || kNeverOpened.contains(type)) {
            continue;  // no panel of that number, or one that is never pushed
        }
        SCOPED_TRACE(name);
        ++pushed;
        engine::LogCapture capture;
        engine::GameObject* prefab = resources.LoadPrefab(UIPanelTemplatePath(type));
        ASSERT_NE(prefab, nullptr) << "no template " << UIPanelTemplatePath(type);
        engine::GameObject* panel = world.Instantiate(prefab, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->GetComponent<UIBase>(), nullptr) << "the template's root carries no panel";
        // Built cleanly: no unknown component, field or reference.
        for (const engine::LogEntry& line : capture.entries()) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
        }
        world.DestroyImmediate(panel);
    }
    EXPECT_GT(pushed, 0);
    engine::log::SetPrinting(true);
    RemoveTestTempDir(data);
}

}  // namespace
}  // namespace reef::test
