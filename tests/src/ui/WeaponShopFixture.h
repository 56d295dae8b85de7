/*
 * Prepares what a shop test runs against and gives it the means to act and look. The constructor
 * sets up services and the save record; a test then calls LoadTables and BuildMenu, in that order,
 * drives the result with frames and clicks, and reads it back through the query helpers.
 * EventCenter, SaveData and MyData are global state, so they are cleared around each test to keep
 * one from reaching into the next.
 */
#pragma once
// A headless menu canvas holding the shipped weapon panel: interface, render,
// audio and game types registered, the tables (or a weapon table of the
// test's own), the baked sound clips, a renderer with the null backend, and a
// new save record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/core/GameObjectPool.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/services/WeaponAdUnlock.h"
#include "src/ui/UiGameTypes.h"
#include "src/ui/WeaponListBody.h"
#include "src/ui/WeaponPanel.h"
#include "src/ui/WeaponShopTypes.h"

namespace reef::test {

namespace fs = std::filesystem;

class WeaponShopFixture : public ::testing::Test {
protected:
    static constexpr const char* kPanelPath = "UICanvas/bg/WeaponPanel";

    WeaponShopFixture() {
        engine::log::SetPrinting(false);
        EventCenter::Reset();
        world.SetResources(&resources);
        auto& registry = world.registry();
        engine::RegisterUiTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterAudioTypes(registry);
        registry.Add<GameObjectPool>("GameObjectPool");
        RegisterUiGameTypes(registry);
        RegisterWeaponShopTypes(registry);
        world.Service<engine::Audio>().UseBackend(engine::AudioBackendKind::Null);
        world.Service<engine::UiSystem>();
        world.Service<engine::Tweens>();
        renderer = &world.Service<engine::Renderer>();
        driver = std::make_unique<engine::HeadlessDriver>(world);
        driver->clickWidget = engine::ClickWidget;
        SaveData::GetDefaultSaveData();
        // The callback holds this, so it must not outlive the fixture: the reset in the destructor
        // comes while tips still exists. The reset in the constructor has to stay above this call,
        // or it would undo it.
        EventCenter::AddListener(
            EventTypeEnum::ShowTips,
            CallBack<std::string>::FromFunction([this](std::string text) { tips.push_back(text); }));
    }
    // Members are destroyed after this body, so the world is torn down once the save record and
    // the tables are already gone; code that runs during teardown cannot count on them.
    ~WeaponShopFixture() override {
        EventCenter::Reset();
        SaveData::ResetInstance();
        MyData::Unload();
        engine::log::SetPrinting(true);
    }

    // The shipped tables, with `weaponTable` in place of the weapon table when given.
    void LoadTables(std::optional<std::string> weaponTable = std::nullopt) {
        MyData::Unload();
        // Takes a table path without its extension. The override replaces the weapon table alone
        // and other tables come from the asset folder; a file that cannot be opened gives nullopt,
        // and InitMyData decides what follows.
        auto source = [weaponTable](std::string_view path) -> std::optional<std::string> {
            if (weaponTable && path == MyData::kWeaponTable) {
                return weaponTable;
            }
            std::ifstream in(fs::path(REEF_ASSETS_DIR) / (std::string(path) + ".csv"));
            if (!in) {
                return std::nullopt;
            }
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        ASSERT_TRUE(MyData::InitMyData(source).ok());
    }

    // "UICanvas/bg" with the pop-up parent and, unless told otherwise, the weapon panel.
    void BuildMenu(bool withPanel = true) {
        engine::Json stretch = {{"type", "RectTransform"},
                                {"anchorMin", {0, 0}},
                                {"anchorMax", {1, 1}},
                                {"offsetMin", {0, 0}},
                                {"offsetMax", {0, 0}}};
        engine::Json doc = {{"name", "UICanvas"},
                            {"components", {stretch, {{"type", "Canvas"}}}},
                            {"children",
                             {{{"name", "bg"},
                               {"components", {stretch}},
                               {"children", {{{"name", "PopPanel"}, {"components", {stretch}}}}}}}}};
        engine::GameObject* canvas = world.InstantiateDocument(doc, nullptr, "test canvas");
        if (withPanel) {
            engine::GameObject* panelTemplate = resources.LoadPrefab("Prefabs/UI/WeaponPanel");
            ASSERT_NE(panelTemplate, nullptr);
            engine::GameObject* go = world.Instantiate(panelTemplate, canvas->transform()->Find("bg"));
            // kPanelPath finds the panel by this name; an instance can carry a different one, as
            // GetFreeWeapon(Clone) does in the tests.
            go->SetName("WeaponPanel");
            go->transform()->SetAsFirstSibling();  // pop-ups draw over the home panels
            go->SetActive(true);
            panel = go->GetComponent<WeaponPanel>();
            ASSERT_NE(panel, nullptr);
        }
        Frames(2);
    }

    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }
    // Takes a path such as bg/content/tabs/tag2 and puts kPanelPath before it. Widgets outside the
    // panel, pop-ups among them, need engine::ClickWidget with the full path.
    bool Click(const std::string& pathBelowPanel) {
        return engine::ClickWidget(world, std::string(kPanelPath) + "/" + pathBelowPanel);
    }
    static std::string Widgets() { return "bg/content/"; }
    // Looks at the object's own flag, not at its parents', so an object under a hidden parent
    // still counts as shown. A dead reference counts as hidden.
    bool Shown(const engine::Ref<engine::GameObject>& object) const {
        return object.alive() && object->activeSelf();
    }
    template <typename W>
    bool Shown(const engine::Ref<W>& widget) const {
        return widget.alive() && widget->gameObject()->activeSelf();
    }
    // Searches the entries now in the list, those of the open tab, and returns null for an id not
    // among them. panel is null until BuildMenu has made it, so that has to come first.
    WeaponListBody* Entry(int weaponId) const {
        for (const auto& entry : panel->weaponlist) {
            if (entry.alive() && entry->ID == weaponId) {
                return entry.get();
            }
        }
        return nullptr;
    }
    std::vector<int> EntryIds() const {
        std::vector<int> ids;
        for (const auto& entry : panel->weaponlist) {
            ids.push_back(entry->ID);
        }
        return ids;
    }
    // Whether a sound effect of that kind was started since the manager was made.
    bool Played(AudioType sound) const {
        AudioManager* audio = AudioManager::Instance();
        auto clip = audio->clipDic[sound];
        if (!clip) {
            return false;
        }
        // A match needs a source that still holds this clip and is playing at the moment of the
        // call, so ask soon after the action under test.
        for (const auto& source : audio->effects) {
            if (source.alive() && source->clip() == clip && source->isPlaying()) {
                return true;
            }
        }
        return false;
    }

    // Declared first because resources is built on it; members are destroyed in reverse order, so
    // driver and resources go before the world.
    engine::World world;
    engine::Resources resources{world, {fs::path(REEF_ASSETS_DIR), fs::path(REEF_GENERATED_ASSETS_DIR)}};
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::Renderer* renderer = nullptr;
    // Belongs to the world, not to the fixture, and stays null when BuildMenu runs without the
    // panel.
    WeaponPanel* panel = nullptr;
    std::vector<std::string> tips;
};

}  // namespace reef::test
