/*
 * Builds a fresh engine world before each test and takes it down afterwards, so tests share no
 * world state. SetUp registers the types, attaches the resources, loads the tables and then
 * creates the driver that steps the world. Derived fixtures call this SetUp first, then add their
 * canvas and objects.
 */
#pragma once
// A headless world for the creature displays: the shipped tables and
// templates, every game type, the pop-up parent "UICanvas/bg/PopPanel" and a
// renderer, stepped at the fixed 1/50 s.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/core/EventCenter.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "tests/support/PopPanelCanvas.h"

namespace reef::test {

class CreatureDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        engine::log::SetPrinting(false);
        // Static state outlives a single test, so it is cleared here as well as in TearDown.
        EventCenter::Reset();
        SaveData::GetDefaultSaveData();
        world = std::make_unique<engine::World>();
        auto& registry = world->registry();
        engine::RegisterAnimTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterGameTypes(registry);
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<std::filesystem::path>{REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        // The world gets a raw pointer; the fixture keeps ownership, so replacing `resources`
        // means calling this again.
        world->SetResources(resources.get());
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        driver->clickWidget = engine::ClickWidget;
        world->Service<engine::UiSystem>();
        world->Service<engine::Renderer>();
    }
    void TearDown() override {
        // The driver was built on a reference to the world, so it goes first; `resources` is left
        // to outlive the world pointing at it.
        driver.reset();
        world.reset();
        SaveData::ResetInstance();
        EventCenter::Reset();
        engine::log::SetPrinting(true);
    }

    // "UICanvas/bg/PopPanel", stretched over the screen.
    void BuildCanvas() { BuildPopPanelCanvas(*world); }
    // 50 frames make one second; a negative count would wrap to a huge unsigned one.
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }
    bool Click(const std::string& path) { return engine::ClickWidget(*world, path); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace reef::test
