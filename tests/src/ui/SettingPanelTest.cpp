// The settings panel on its shipped template: what each control changes at once,
// where it is kept, and what the aim camera makes of the sensitivity.
#include <fstream>

#include <nlohmann/json.hpp>

#include "SidePanelMenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Environment.h"
#include "engine/platform/Display.h"
#include "src/core/AccessOptions.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"
#include "src/shooting/CameraControl.h"
#include "src/shooting/PadControls.h"
#include "src/ui/SettingPanel.h"
#include "src/ui/ShowEnemyPanel.h"
#include "src/ui/TipsPanel.h"
#include "tests/support/TempDir.h"

namespace reef::test {
namespace {

// Points the world's persistent data at a temporary folder, so that the settings.json the panel
// writes can be read back and prepared by the tests. Two stores are checked: SaveData for volumes,
// language and sensitivity, and settings.json for full screen, stick and access options.
class SettingPanelTest : public SidePanelMenuFixture {
protected:
    // The base class is constructed first, so world already exists when the path is redirected;
    // this has to happen before a test opens the panel.
    SettingPanelTest() : data(TestTempDir("settings")) {
        world.Service<engine::Environment>().paths.persistentData = data;
    }
    ~SettingPanelTest() override { RemoveTestTempDir(data); }
    SettingPanel* OpenSettings() { return Open<SettingPanel>(UIPanelType::Setting); }
    std::string Path(const std::string& rest) {
        return "UICanvas/bg/PopPanel/Setting(Clone)/bg/content/" + rest;
    }
    // Reads the file afresh on each call. Exceptions are off for parsing, so a missing or broken
    // file gives a discarded value; calling value() on that throws and fails the test.
    nlohmann::json UserFile() {
        std::ifstream in(data / "settings.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::filesystem::path data;
};

TEST_F(SettingPanelTest, ItOpensOnWhatIsSavedWithTheVolumesClamped) {
    // The save is filled in before the panel opens, because the controls are expected to take
    // their first values from it.
    SaveData& save = SaveData::Instance();
    save.BgmVolume = 0.4;
    save.EffectVolume = 7.0;  // out of range in the file: the slider shows the top
    save.language = kLanguageEnglish;
    save.SensitivityVolume = 1.5;
    auto* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(panel->effectSlider->value(), 1.0f);
    // Index 1 is English and index 0 Chinese, the same numbering OnLanguage takes.
    EXPECT_EQ(panel->dropdown_Language->value(), 1);
    EXPECT_FLOAT_EQ(panel->sensitivitySlider->value(), 1.5f);
    EXPECT_EQ(panel->sensitivityValue->text(), "1.50x");
    EXPECT_FALSE(panel->fullscreenToggle->isOn());
    EXPECT_FALSE(panel->addmoney->gameObject()->activeSelf()) << "the developer buttons need devKeys";
}

TEST_F(SettingPanelTest, VolumesAreHeardAtOnceAndStored) {
    AudioManager* audio = AudioManager::Instance();
    // Music has to be playing first, otherwise there is no live source whose volume could be
    // checked below.
    audio->ChangeBgm(AudioType::鱼缸BGM);
    auto* panel = OpenSettings();
    panel->musicSlider->SetValue(0.25f);
    panel->effectSlider->SetValue(0.6f);
    EXPECT_DOUBLE_EQ(SaveData::Instance().BgmVolume, 0.25);
    // The slider works in float, so the stored double is 0.6f widened, about 0.60000002, and
    // comparing with 0.6 would fail. 0.25 is exact in both types.
    EXPECT_DOUBLE_EQ(SaveData::Instance().EffectVolume, 0.6f);
    ASSERT_TRUE(audio->bgm.alive());
    EXPECT_FLOAT_EQ(audio->bgm->volume(), 0.25f);
    EXPECT_TRUE(SaveData::Instance().changed());
}

TEST_F(SettingPanelTest, TheLanguageTranslatesTheLabelsOnScreenAtOnce) {
    auto* panel = OpenSettings();
    Frames(1);  // the labels register as they start
    EXPECT_EQ(TextAt(Path("header/title")), "设置");
    ASSERT_TRUE(Click(Path("dropdown_Language")));
    // The open list sits beside the dropdown under content, not inside it, and its items count
    // from 0.
    ASSERT_TRUE(Click(Path("Dropdown List/Item 1")));
    EXPECT_EQ(SaveData::Instance().language, kLanguageEnglish);
    EXPECT_EQ(TextAt(Path("header/title")), "Settings");
    EXPECT_EQ(TextAt(Path("musicLabel")), "Music");
    // A choice that names no language keeps the language and still translates the labels again.
    panel->OnLanguage(5);
    EXPECT_EQ(SaveData::Instance().language, kLanguageEnglish);
    panel->OnLanguage(0);
    EXPECT_EQ(SaveData::Instance().language, kLanguageChinese);
    EXPECT_EQ(TextAt(Path("header/title")), "设置");
}

// Names the tables hold: guns by their row in the language table, creatures by their
// "<English>\\<Chinese>" name, in whichever language the player reads.
TEST_F(SettingPanelTest, NamesFromTheTablesFollowTheLanguage) {
    struct Case {
        int language;
        const char* gun;
        const char* fish;
    };
    for (const Case c :
         {Case{kLanguageChinese, "潜猎者", "小丑鱼"}, Case{kLanguageEnglish, "Stalker", "Clownfish"}}) {
        // Written straight to the save with no panel open, so both lookups have to read the
        // current language when they are called.
        SaveData::Instance().language = c.language;
        EXPECT_EQ(DataManager::Instance()->GetLocalName("潜猎者"), c.gun);
        EXPECT_EQ(ShowEnemyPanel::DisplayName("Clownfish\\小丑鱼"), c.fish);
        // A name without the separator has no second half to choose from and comes back unchanged
        // in either language.
        EXPECT_EQ(ShowEnemyPanel::DisplayName("小丑鱼"), "小丑鱼");
    }
    // A message sent in the game's own words is shown in the player's.
    EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string("鱼缸已满"));
    // English is still set from the last case of the loop, so reordering the cases would change
    // the text expected here.
    EXPECT_EQ(TipsPanel::tipsStr, "The aquarium is full");
}

TEST_F(SettingPanelTest, TheSensitivityGoesInStepsWithinItsRangeAndDrivesTheDrag) {
    auto* aim = world.CreateGameObject("Aim")->AddComponent<CameraControl>();
    Frames(1);
    // Measured before the slider moves. The checks below multiply this by the stored value, so it
    // has to stand for a sensitivity of 1.
    const float base = aim->DegreesPerPixel();
    auto* panel = OpenSettings();
    struct Case {
        float slider;
        double stored;
    };
    // A push between steps is rounded: 0.61 is stored as 0.6. It matches the double 0.6, not 0.6f,
    // unlike the volumes, which keep the float's value.
    for (const Case c : {Case{2.0f, 2.0}, Case{0.61f, 0.6}, Case{0.25f, 0.25}, Case{1.0f, 1.0}}) {
        panel->sensitivitySlider->SetValue(c.slider);
        EXPECT_DOUBLE_EQ(SaveData::Instance().SensitivityVolume, c.stored) << c.slider;
        EXPECT_NEAR(aim->DegreesPerPixel(), base * c.stored, 1e-5f) << c.slider;
    }
    // The slider cannot go past its ends.
    panel->sensitivitySlider->SetValue(9.0f);
    EXPECT_DOUBLE_EQ(SaveData::Instance().SensitivityVolume, kMaxLookSensitivity);
    // Saves from before the slider hold 0 there: the drag speed stays as it was.
    SaveData::Instance().SensitivityVolume = 0;
    // No slider event happens here, so the camera must read the save on each call. Multiplying by
    // the stored 0 would freeze the drag; 0 has to count as 1.
    EXPECT_FLOAT_EQ(aim->DegreesPerPixel(), base);
}

TEST_F(SettingPanelTest, FullScreenIsKeptInTheDataFoldersSettingsFile) {
    {
        // The inner block closes the stream, so the text is on disk before the panel reads or
        // rewrites the file.
        std::ofstream out(data / "settings.json");
        out << R"({"playerNote": "kept"})";
    }
    auto* panel = OpenSettings();
    ASSERT_TRUE(Click(Path("fullscreenToggle")));
    EXPECT_TRUE(world.Service<engine::Display>().fullscreen());
    EXPECT_TRUE(panel->fullscreenToggle->isOn());
    const nlohmann::json file = UserFile();
    // The fallback is the opposite of the expected value, here and after the second click, so a
    // missing key fails instead of passing by accident.
    EXPECT_EQ(file.value("window.fullscreen", false), true);
    EXPECT_EQ(file.value("playerNote", ""), "kept") << "the file's other keys stay";
    ASSERT_TRUE(Click(Path("fullscreenToggle")));
    EXPECT_EQ(UserFile().value("window.fullscreen", true), false);
}

// The stick's rows: stepped, within their bounds, felt by the controls at once and kept in the file.
TEST_F(SettingPanelTest, TheStickDeadZoneAndSpeedAreStepsWithinBoundsKeptInTheDataFolder) {
    auto* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->padDeadZoneSlider->value(), pad_controls::kDefaultDeadZone, 1e-6);
    EXPECT_EQ(panel->padDeadZoneValue->text(), "15%");
    EXPECT_EQ(panel->padSpeedValue->text(), "1.00x");
    struct Case {
        // Borrowed from the open panel, like the label below; both are valid only while that panel
        // exists.
        engine::Slider* slider;
        float pushed;
        const char* key;
        double stored;
        engine::Text* label;
        const char* shown;
    };
    // Each slider gets one push between steps and one past a bound. For the dead zone, 0.234 is
    // stored as 0.23 and shown as 23%, while 0.9 is cut to the maximum and shown as 60%.
    const Case cases[] = {
        {panel->padDeadZoneSlider.get(), 0.234f, pad_controls::kDeadZoneKey, 0.23,
         panel->padDeadZoneValue.get(), "23%"},
        {panel->padDeadZoneSlider.get(), 0.9f, pad_controls::kDeadZoneKey, pad_controls::kMaxDeadZone,
         panel->padDeadZoneValue.get(), "60%"},
        {panel->padSpeedSlider.get(), 1.52f, pad_controls::kLookSpeedKey, 1.5, panel->padSpeedValue.get(),
         "1.50x"},
        {panel->padSpeedSlider.get(), 0.0f, pad_controls::kLookSpeedKey, pad_controls::kMinLookSpeed,
         panel->padSpeedValue.get(), "0.25x"},
    };
    for (const Case& c : cases) {
        c.slider->SetValue(c.pushed);
        // The fallback of -1 lies outside both ranges, so an unwritten key cannot pass.
        EXPECT_NEAR(UserFile().value(c.key, -1.0), c.stored, 1e-6) << c.key << " " << c.pushed;
        EXPECT_EQ(c.label->text(), c.shown);
    }
    // Each slider's last case pushed it to a bound, so the controls must now report the dead
    // zone's maximum and the speed's minimum.
    EXPECT_NEAR(pad_controls::DeadZone(world), pad_controls::kMaxDeadZone, 1e-6);
    EXPECT_NEAR(pad_controls::LookSpeed(world), pad_controls::kMinLookSpeed, 1e-6);
}

// The options for more hands: each box switches its option at once, keeps it in the data
// folder's settings file for the next start, and shows it again when the panel reopens.
TEST_F(SettingPanelTest, TheOptionsForMoreHandsAreSwitchedAtOnceAndKept) {
    struct Case {
        const char* box;
        const char* key;
        // The reader game code can call, so the check covers the option's effect and not just the
        // box or the file.
        bool (*read)(engine::World&);
    };
    for (const Case c : {Case{"toggleAimToggle", access_options::kToggleAimKey, access_options::ToggleAim},
                         Case{"colourSafeToggle", access_options::kColourSafeKey, access_options::ColourSafe},
                         Case{"captionsToggle", access_options::kCaptionsKey, access_options::Captions}}) {
        OpenSettings();
        EXPECT_FALSE(c.read(world)) << c.key << " is off for a new player";
        ASSERT_TRUE(Click(Path(c.box)));
        EXPECT_TRUE(c.read(world)) << c.key;
        EXPECT_EQ(UserFile().value(c.key, false), true) << c.key;
        ASSERT_TRUE(Click(Path("close")));
        // Steps frames between closing and reopening, so that the path looked up next belongs to
        // the reopened panel.
        Frames(20);
        auto* again = OpenSettings();
        engine::GameObject* boxObject = world.Find(Path(c.box));
        ASSERT_NE(boxObject, nullptr) << c.box;
        auto* box = boxObject->GetComponent<engine::Toggle>();
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_TRUE(box->isOn()) << c.box << " shows what is kept";
        // Switching back off tests the other direction and checks that false is written too; the
        // box has to be on at this point.
        ASSERT_TRUE(Click(Path(c.box)));
        EXPECT_FALSE(c.read(world)) << c.key;
        EXPECT_EQ(UserFile().value(c.key, true), false) << c.key;
        Close(again);
    }
}

TEST_F(SettingPanelTest, AnOptionThatIsNotTrueOrFalseIsLoggedAndOff) {
    auto& settings = world.Service<engine::Environment>().settings;
    // A string where a boolean belongs: it must read as off, not as true for being non-empty.
    settings.Set(access_options::kToggleAimKey, "yes");
    // Created before the report call, since it has to be listening when the message is logged.
    engine::LogCapture capture;
    access_options::ReportAccessOptions(world);
    EXPECT_TRUE(capture.Contains("toggleAim")) << "the bad value is named";
    EXPECT_FALSE(access_options::ToggleAim(world));
}

TEST_F(SettingPanelTest, AFileThatHoldsNoSettingsIsLeftAlone) {
    {
        std::ofstream out(data / "settings.json");
        // An unclosed array does not parse, so there are no keys to merge the new setting into.
        out << "[1, 2";
    }
    engine::LogCapture capture;
    OpenSettings();
    ASSERT_TRUE(Click(Path("fullscreenToggle")));
    EXPECT_TRUE(capture.Contains("not stored"));
    std::ifstream in(data / "settings.json");
    // Compared as raw text because the content cannot be parsed; the empty braces make the
    // end-of-stream iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[1, 2");
}

TEST_F(SettingPanelTest, CloseAndTheDimmedBackgroundClose) {
    OpenSettings();
    ASSERT_TRUE(Click(Path("close")));
    // Checked without stepping a frame: the panel leaves the stack within the click itself.
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    Frames(20);
    OpenSettings();
    auto& ui = world.Service<engine::UiSystem>();
    // This point lies on the dimmed area outside the panel's window; press and release at the same
    // spot make up one click.
    ui.InjectPress({30, 30});
    ui.InjectRelease({30, 30});
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
}

}  // namespace
}  // namespace reef::test
