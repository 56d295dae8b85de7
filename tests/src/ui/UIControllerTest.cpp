/*
 * Drives the main menu controller on a small menu document built in code, with six home panels, a
 * bottom bar with two tabs, a settings button and a few labels. The fixture puts money and rank
 * into the save before it instantiates the document and then runs one frame, so a test begins with
 * a menu that has already read them. Tests call the controller or click a path, let frames pass
 * where something moves or loads, and read the outcome from labels, active objects, the save or
 * the audio player.
 */
#include "UiPanelFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/AudioManager.h"
#include "src/game/WaveManager.h"
#include "src/ui/MenuHooks.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef::test {
namespace {

class UIControllerTest : public UiPanelFixture {
protected:
    UIControllerTest() {
        BuildCanvas();
        engine::Json stretch = {{"type", "RectTransform"}};
        auto label = [](const char* name) {
            return engine::Json{{"name", name},
                                {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
        };
        engine::Json home = engine::Json::array();
        for (int i = 0; i < 6; ++i) {
            // Only home1 starts active: it is the stage tab's panel, and the select marker starts
            // under the stage button to match.
            home.push_back(
                {{"name", "home" + std::to_string(i)}, {"active", i == 1}, {"components", {stretch}}});
        }
        engine::Json doc = {
            {"name", "Menu"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Canvas"}},
              {{"type", "UIController"},
               {"list_HomePanel",
                {"homes/home0", "homes/home1", "homes/home2", "homes/home3", "homes/home4", "homes/home5"}},
               {"btn_Stage", "bar/stage"},
               {"btn_Weapon", "bar/weapon"},
               {"btn_setting", "settingBtn"},
               {"text_Money", "money"},
               {"text_Rank", "rank"},
               {"Strength", "strength"},
               {"tr_Select", "bar/stage/select"},
               {"tr_DownPanel", "bar"}}}},
            {"children",
             {{{"name", "homes"}, {"components", {stretch}}, {"children", home}},
              label("money"),
              label("rank"),
              label("strength"),
              {{"name", "settingBtn"},
               {"components",
                {{{"type", "RectTransform"}, {"anchoredPosition", {500, 300}}}, {{"type", "Image"}}}}},
              {{"name", "bar"},
               {"components",
                {{{"type", "RectTransform"}, {"anchoredPosition", {0, 24}}, {"sizeDelta", {1280, 120}}}}},
               {"children",
                {{{"name", "stage"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchoredPosition", {-200, 0}}, {"sizeDelta", {100, 60}}},
                    {{"type", "Image"}}}},
                  {"children", {{{"name", "select"}, {"components", {stretch}}}}}},
                 {{"name", "weapon"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchoredPosition", {200, 0}}, {"sizeDelta", {100, 60}}},
                    {{"type", "Image"}}}}}}}}}}};
        SaveData::Instance().SetMoney(1000);
        SaveData::Instance().SetNowRank(42);
        menu = world.InstantiateDocument(doc, nullptr, "test menu")->GetComponent<UIController>();
        Frames(1);
    }
    std::string TextOf(const char* path) { return world.Find(path)->GetComponent<engine::Text>()->text(); }
    UIController* menu = nullptr;
};

TEST_F(UIControllerTest, DisplaysFollowTheSaveRecord) {
    EXPECT_EQ(TextOf("Menu/money"), "1000");
    EXPECT_EQ(TextOf("Menu/rank"), "NO.42");
    menu->AddMoney(250, 5);  // no coin template in this scene: the money still arrives
    EXPECT_EQ(SaveData::Instance().Money(), 1250);
    EXPECT_EQ(TextOf("Menu/money"), "1250");
    // No frame runs between the change and the check, so a change of the save has to reach the
    // label at once.
    SaveData::Instance().SetNowRank(7);
    EXPECT_EQ(TextOf("Menu/rank"), "NO.7");
}

TEST_F(UIControllerTest, StaminaGrowsOnePointPerFullIntervalAndCarriesTheRest) {
    struct Case {
        int belowCap;
        int minutesAgo;
        int added;
        int carriedMinutes;  // lastgetstrength ends this long before now
    };
    // With ten minutes per point, 25 minutes give two points and use up 20, so the stamp ends 5
    // minutes before now. One below the cap, 600 minutes still give a single point and the stamp
    // moves to now.
    const Case cases[] = {
        {3, 25, 2, 5},   // the partial interval carries over
        {2, 25, 2, 0},   // reaching the cap drops the rest
        {5, 9, 0, 9},    // less than one interval
        {1, 600, 1, 0},  // long closed: still capped
    };
    for (const Case& c : cases) {
        SaveData& save = SaveData::Instance();
        save.strength = menu->maxstrength - c.belowCap;
        save.lastgetstrength = Now();
        save.lastgetstrength.utc -= std::chrono::minutes(c.minutesAgo);
        menu->UpdateStrength();
        EXPECT_EQ(save.strength, menu->maxstrength - c.belowCap + c.added)
            << c.belowCap << "/" << c.minutesAgo;
        // The exact comparison relies on a clock that stands still between the update and this
        // second reading.
        EXPECT_EQ(Now().SecondsSince(save.lastgetstrength), c.carriedMinutes * 60.0)
            << c.belowCap << "/" << c.minutesAgo;
    }
    EXPECT_EQ(TextOf("Menu/strength"), "30/30");
    // A scene that sets zero minutes per point gets no endless loop.
    SaveData::Instance().strength = 0;
    menu->addmin = 0;
    // With zero minutes per point no waiting time would be used up by adding one, so the update
    // has to leave the points alone and return.
    menu->UpdateStrength();
    EXPECT_EQ(SaveData::Instance().strength, 0);
}

TEST_F(UIControllerTest, MenuButtonsSwitchHomePanelsAndRespectBulletTime) {
    // The stage scene's wave manager switches the scene light with the menu tabs.
    engine::GameObject* stage = world.CreateGameObject("WaveManager");
    auto* light = stage->AddComponent<engine::Light>();
    // WaveManager is added while its object is inactive, so the light is already in its list when
    // the object is switched on.
    stage->SetActive(false);
    stage->AddComponent<WaveManager>()->lights.emplace_back(light);
    stage->SetActive(true);
    std::vector<std::string> rendering;
    // Records the light after each press; the repeated weapon press has to leave it off, and only
    // the stage tab turns it back on.
    auto note = [&] { rendering.push_back(light->enabled() ? "on" : "off"); };
    ASSERT_TRUE(Click("Menu/bar/weapon"));
    Frames(1);
    note();
    EXPECT_TRUE(world.Find("Menu/homes/home2") != nullptr);
    EXPECT_EQ(world.Find("Menu/homes/home1"), nullptr);
    EXPECT_EQ(world.Find("Menu/bar/weapon/select") != nullptr, true);
    // Pressing it again keeps the weapon shop shown.
    ASSERT_TRUE(Click("Menu/bar/weapon"));
    Frames(1);
    note();
    EXPECT_TRUE(world.Find("Menu/homes/home2") != nullptr);
    ASSERT_TRUE(Click("Menu/bar/stage"));
    Frames(1);
    note();
    EXPECT_TRUE(world.Find("Menu/homes/home1") != nullptr);
    EXPECT_EQ(world.Find("Menu/homes/home2"), nullptr);
    EXPECT_EQ(rendering, (std::vector<std::string>{"off", "off", "on"}));

    // Settings: nothing in bullet time, the settings pop-up at normal speed.
    world.time().timeScale = 0.01;
    // The same click is made at both speeds, so the refusal comes from the time scale and not from
    // a missed button.
    ASSERT_TRUE(Click("Menu/settingBtn"));
    Frames(1);
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    world.time().timeScale = 1;
    ASSERT_TRUE(Click("Menu/settingBtn"));
    Frames(1);
    ASSERT_NE(UIManager::Instance()->Top(), nullptr);
    EXPECT_EQ(UIManager::Instance()->Top()->gameObject()->name(), "Setting(Clone)");
}

TEST_F(UIControllerTest, BottomBarSlidesAwayAndBackToItsOwnPlace) {
    auto* bar = dynamic_cast<engine::RectTransform*>(world.Find("Menu/bar")->transform());
    // Two battles in a row: the bar comes back where the layout put it each time, not to the origin.
    for (int battle = 0; battle < 2; ++battle) {
        menu->HideDownPanel(0.5f);
        // Thirty steps of 0.02 seconds are 0.6 seconds, enough for the half-second slide to end.
        Frames(30);
        EXPECT_EQ(bar->anchoredPosition(), glm::vec2(0, -300));
        // The first return has zero duration and the second takes half a second; both have to end
        // at 24, the height given in the document.
        menu->ShowDownPanel(battle == 0 ? 0.0f : 0.5f);
        Frames(30);
        EXPECT_EQ(bar->anchoredPosition(), glm::vec2(0, 24));
    }
}

TEST_F(UIControllerTest, MenuMusicOutlivesTheSceneLoadsBehindTheMenu) {
    // Finds the audio manager anew on each call, since the test destroys it twice. An empty string
    // means no player or one that is not playing.
    auto musicClip = [] {
        AudioManager* audio = AudioManager::Instance();
        return audio->bgm.alive() && audio->bgm->isPlaying() ? audio->bgm->clip()->resourcePath()
                                                             : std::string();
    };
    Frames(1);
    EXPECT_EQ(musicClip(), "Audio/鱼缸BGM") << "first start";
    // A stage scene loaded behind the menu takes the old scene's sound player with it.
    world.DestroyImmediate(AudioManager::Instance()->gameObject());
    Frames(1);
    EXPECT_EQ(musicClip(), "Audio/鱼缸BGM") << "after a change of stage in the list";
    // A battle has music of its own: the menu's stays off until the way home.
    menu->HideDownPanel(0.5f);
    // Hiding the bar also marks the start of a battle for the menu, so the five frames after the
    // player is lost must not start its music again; showing the bar lifts that.
    world.DestroyImmediate(AudioManager::Instance()->gameObject());
    Frames(5);
    EXPECT_EQ(musicClip(), "");
    menu->ShowDownPanel(0);
    Frames(1);
    EXPECT_EQ(musicClip(), "Audio/鱼缸BGM");
}

}  // namespace
}  // namespace reef::test
