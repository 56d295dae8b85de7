#pragma once
// A headless world for the panel framework: interface and game types
// registered, templates from tests/fixtures/ui before the shipped assets (or the
// shipped ones alone), the pop-up parent "UICanvas/bg/PopPanel", a fixed clock
// and a new save record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/core/EventCenter.h"
#include "src/save/SaveData.h"
#include "src/ui/UIBase.h"
#include "src/ui/UiGameTypes.h"
#include "tests/support/PopPanelCanvas.h"

namespace reef::test {

// Records the life-cycle calls it receives, as "<object>:<call>", into one shared list.
class RecordingPanel : public UIBase {
public:
    static inline std::vector<std::string>* calls = nullptr;
    void Note(const char* what) {
        if (calls != nullptr) {
            calls->push_back(gameObject()->name() + ":" + what);
        }
    }
    void OnEnter() override {
        UIBase::OnEnter();
        Note("enter");
    }
    void OnPause() override { Note("pause"); }
    void OnResume() override { Note("resume"); }
    void OnExit() override {
        UIBase::OnExit();
        Note("exit");
    }
    void OnExitend() override { Note("exitend"); }
    void AutoPopEvent() override { Note("autopop"); }
    static void Reflect(engine::TypeBuilder<RecordingPanel>& t) { t.Base<UIBase>(); }
};

class UiPanelFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 50.0;

    // Which templates the panels are made from: the recording stand-ins of tests/fixtures/ui
    // first, or only the shipped ones.
    enum class Templates { TestFirst, ShippedOnly };

    explicit UiPanelFixture(Templates templates = Templates::TestFirst)
        : resources(world, Folders(templates)) {
        engine::log::SetPrinting(false);
        EventCenter::Reset();
        world.SetResources(&resources);
        engine::RegisterUiTypes(world.registry());
        engine::RegisterAudioTypes(world.registry());
        RegisterUiGameTypes(world.registry());
        world.registry().Add<RecordingPanel>("RecordingPanel");
        auto fake = std::make_unique<engine::FakeClock>(Now());
        fakeClock = fake.get();
        world.SetClock(std::move(fake));
        driver = std::make_unique<engine::HeadlessDriver>(world);
        driver->clickWidget = engine::ClickWidget;
        world.Service<engine::UiSystem>();
        SaveData::GetDefaultSaveData();
        RecordingPanel::calls = &calls;
    }
    ~UiPanelFixture() override {
        RecordingPanel::calls = nullptr;
        SaveData::ResetInstance();
        EventCenter::Reset();
        engine::log::SetPrinting(true);
    }

    static std::vector<std::filesystem::path> Folders(Templates templates) {
        std::vector<std::filesystem::path> folders;
        if (templates == Templates::TestFirst) {
            folders.push_back(std::filesystem::path(REEF_TEST_FIXTURES) / "ui");
        }
        folders.push_back(std::filesystem::path(REEF_ASSETS_DIR));
        folders.push_back(std::filesystem::path(REEF_GENERATED_ASSETS_DIR));
        return folders;
    }

    static engine::DateTime Now() {
        engine::DateTime t;
        engine::DateTime::FromIso8601("2026-12-23T10:00:00Z", t);
        return t;
    }

    // "UICanvas/bg/PopPanel", stretched over a 1280x720 screen.
    void BuildCanvas() { BuildPopPanelCanvas(world); }
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }
    bool Click(const std::string& path) { return engine::ClickWidget(world, path); }

    engine::World world;
    engine::Resources resources;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::vector<std::string> calls;
    engine::FakeClock* fakeClock = nullptr;
};

}  // namespace reef::test
