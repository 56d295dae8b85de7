// The collection pop-up and the catalogue page on the shipped templates:
// what a collected and an uncollected species show, paging round both ends,
// the catalogue opening on the first species, and a page the table has no
// species for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/MeshRenderer.h"
#include "src/aquarium/HookPanel.h"
#include "src/aquarium/IllustratedPanel.h"
#include "src/data/MyData.h"
#include "src/save/SaveData2.h"
#include "src/ui/ShowEnemyModel.h"
#include "src/ui/UIController.h"
#include "tests/src/ui/MenuScreenFixture.h"
#include "tests/support/TempDir.h"

namespace reef::test {
namespace {

// Drives the collection pop-up and the catalogue home page through real clicks and reads the
// result back from the scene by path. Both screens put a fish body on the single ShowEnemyModel
// stage, so the tests also follow whose body stands there when one screen opens, closes or lies
// over the other. Panels come from UIManager, while the catalogue is built by hand under a Homes
// node. Species data comes from the static MyData table, which the gap fixture swaps for a
// filtered copy and unloads afterwards.
constexpr const char* kPanel = "UICanvas/bg/PopPanel/Illustrated(Clone)/bg/content/";

class CollectionTest : public MenuScreenTest {
protected:
    // Runs 0.3 seconds of frames after the push before looking the panel up. The dynamic_cast
    // gives null when nothing of this type is registered, so callers assert the result before
    // using it.
    IllustratedPanel* Open() {
        UIManager::Instance()->PushPanel(UIPanelType::Illustrated);
        Seconds(0.3);
        return dynamic_cast<IllustratedPanel*>(UIManager::Instance()->GetUI(UIPanelType::Illustrated));
    }
    // The catalogue as the menu holds it: home page 4 under the menu controller.
    HookPanel* PlaceCatalogue() {
        engine::Json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}};
        engine::GameObject* homes = world->InstantiateDocument({{"name", "Homes"}, {"components", {stretch}}},
                                                               Find("UICanvas/bg")->transform(), "homes");
        // As first sibling the home pages lie beneath the pop-up layer, so a pop-up opened later
        // covers the catalogue and gets the clicks.
        homes->transform()->SetAsFirstSibling();
        engine::GameObject* page =
            world->Instantiate(resources->LoadPrefab("Prefabs/UI/HookPanel"), homes->transform());
        page->SetActive(true);
        return page->GetComponent<HookPanel>();
    }
    std::string Name(const std::string& path) const { return TextAt(path + "Text_Name"); }
    // The body on the display stage, drawn in its silhouette colour or not.
    static bool Dark(const engine::GameObject* body) {
        auto parts = body->GetComponentsInChildren<engine::MeshRenderer>(true);
        // all_of is true for an empty range, so without the empty check a body with no renderers
        // would count as dark.
        return !parts.empty() && std::all_of(parts.begin(), parts.end(), [](engine::MeshRenderer* r) {
            return r->material().color() == IllustratedPanel::kSilhouette;
        });
    }
    // Species indexes start at 0, so the last one is the count less one, and Last() + 1 is the
    // count again.
    static int Last() { return MyData::EnemyMaxCount() - 1; }
};

TEST_F(CollectionTest, ACollectedSpeciesIsNamedAnUncollectedOneIsADarkShapeWithItsValues) {
    // Marked before the panel opens. Species 5 is the one collected species the cases rely on; 0
    // and 28 stay uncollected.
    SaveData2::Instance().addIllustrated(5);
    IllustratedPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int id;
        bool collected;
        const char* name;
    } cases[] = {{5, true, "皇帝神仙鱼"}, {0, false, "????"}, {28, false, "????"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        panel->ShowSpecies(c.id);
        const MyEnemyData* row = MyData::GetEnemyDataByID(c.id);
        EXPECT_EQ(panel->hasthis, c.collected);
        EXPECT_EQ(TextAt(std::string(kPanel) + "Text_Name"), c.name);
        // Value and income are expected for uncollected species too; the name, the owned mark and
        // the body's colour are what change.
        EXPECT_EQ(TextAt(std::string(kPanel) + "values/Text_Money"), "价值：" + std::to_string(row->money));
        // The income shown is the species' strength × 6 an hour, not the bowl's rule.
        EXPECT_EQ(TextAt(std::string(kPanel) + "values/Text_Addmoney"),
                  "收益：" + std::to_string(row->atk * 6) + "/小时");
        EXPECT_EQ(Find(std::string(kPanel) + "stage/owned")->activeSelf(), c.collected);
        ASSERT_NE(panel->fishmode.get(), nullptr);
        EXPECT_EQ(Dark(panel->fishmode.get()), !c.collected);
    }
    // Progress counts collected species, not the page: it reads 1 although the last species shown
    // was 28.
    EXPECT_EQ(TextAt(std::string(kPanel) + "header/progress"),
              "1/" + std::to_string(MyData::EnemyMaxCount()));
}

TEST_F(CollectionTest, PagesWrapRoundAtBothEnds) {
    IllustratedPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->index, 0);
    // Left from index 0 goes round to the last species. The page label counts from 1, so there
    // both of its halves are the species count.
    ASSERT_TRUE(Click(std::string(kPanel) + "leftbut"));
    EXPECT_EQ(panel->index, Last());
    EXPECT_EQ(TextAt(std::string(kPanel) + "page"),
              std::to_string(Last() + 1) + "/" + std::to_string(Last() + 1));
    ASSERT_TRUE(Click(std::string(kPanel) + "rightbut"));
    EXPECT_EQ(panel->index, 0);
    ASSERT_TRUE(Click(std::string(kPanel) + "rightbut"));
    EXPECT_EQ(panel->index, 1);
    EXPECT_TRUE(ShowEnemyModel::Instance()->gameObject()->activeSelf());

    // Closed: the stage goes with it.
    panel->closethis();
    // Closing takes some frames, so the stage is checked after a wait. The panel object is still
    // read afterwards: closing empties its body reference but does not destroy the panel at once.
    Seconds(0.3);
    EXPECT_FALSE(ShowEnemyModel::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(panel->fishmode.get(), nullptr);
}

TEST_F(CollectionTest, TheCatalogueOpensOnTheFirstSpeciesAndPutsTheStageAwayWhenLeft) {
    HookPanel* catalogue = PlaceCatalogue();
    ASSERT_NE(catalogue, nullptr);
    auto* menu = Find("UICanvas")->AddComponent<UIController>();
    // The controller's list holds just this page, so the catalogue is home page 0 here, whatever
    // its place in the real menu.
    menu->list_HomePanel = {Find("UICanvas/bg/Homes/HookPanel/bg")};
    Frames(1);
    // A leftover index of 7 makes the reset visible; starting from 0, the check below would pass
    // even if opening the page reset nothing.
    catalogue->index = 7;
    menu->ActivateHomePanel(0);
    Frames(1);
    EXPECT_EQ(catalogue->index, 0);
    const std::string page = "UICanvas/bg/Homes/HookPanel/bg/";
    EXPECT_EQ(TextAt(page + "Text_Name"), "小丑鱼");
    EXPECT_EQ(TextAt(page + "value/Text_Money"), std::to_string(MyData::GetEnemyDataByID(0)->money));
    EXPECT_TRUE(ShowEnemyModel::Instance()->gameObject()->activeSelf());
    ASSERT_TRUE(Click(page + "Button_Left"));
    EXPECT_EQ(catalogue->index, Last());
    // Two steps right from the last species: the first wraps to 0, the second reaches 1.
    ASSERT_TRUE(Click(page + "Button_Right"));
    ASSERT_TRUE(Click(page + "Button_Right"));
    EXPECT_EQ(catalogue->index, 1);
    EXPECT_EQ(Find(page + "Text_Name")->GetComponent<engine::Text>()->fontSize, HookPanel::kNameFontSize);

    // Another home page shown: the catalogue's stage is put away.
    engine::GameObject* other = world->CreateGameObject("other", Find("UICanvas/bg/Homes")->transform());
    // Showing a page other than the catalogue is what leaves it; nothing is called on the
    // catalogue itself.
    menu->MenuBtnOpen(other);
    Frames(1);
    EXPECT_FALSE(ShowEnemyModel::Instance()->gameObject()->activeSelf());
}

// The collection opened from the bar over the catalogue page: the page under it took the shared
// stage back every frame, so each species the collection turned to showed the catalogue's.
TEST_F(CollectionTest, TheCollectionOverTheCatalogueShowsItsOwnSpecies) {
    HookPanel* catalogue = PlaceCatalogue();
    ASSERT_NE(catalogue, nullptr);
    auto* menu = Find("UICanvas")->AddComponent<UIController>();
    menu->list_HomePanel = {Find("UICanvas/bg/Homes/HookPanel/bg")};
    Frames(1);
    menu->ActivateHomePanel(0);
    Frames(1);
    ASSERT_EQ(catalogue->index, 0);
    IllustratedPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Two steps bring the collection to species 2 while the catalogue stays on 0, so the two
    // screens want different bodies on the stage.
    ASSERT_TRUE(Click(std::string(kPanel) + "rightbut"));
    ASSERT_TRUE(Click(std::string(kPanel) + "rightbut"));
    // Several frames run so that the page underneath has had its updates before the stage is
    // checked.
    Frames(5);
    ASSERT_EQ(panel->index, 2);
    ASSERT_NE(panel->fishmode.get(), nullptr);
    EXPECT_EQ(ShowEnemyModel::Instance()->fishmode.get(), panel->fishmode.get())
        << "the stage shows the collection's species";

    // Closed: the catalogue's species is back on the stage.
    panel->closethis();
    Seconds(0.3);
    Frames(2);
    EXPECT_TRUE(ShowEnemyModel::Instance()->gameObject()->activeSelf());
    // Without this check two empty references would compare equal and the test would pass with
    // nothing on the stage.
    ASSERT_NE(catalogue->fishmode.get(), nullptr);
    EXPECT_EQ(ShowEnemyModel::Instance()->fishmode.get(), catalogue->fishmode.get());
}

// A table whose ids have a gap: that page is empty rather than a crash or another species.
class CollectionGapTest : public CollectionTest {
protected:
    // The base set-up runs first because it makes the world and the resources that are replaced
    // here. The table is loaded last, from the new resources.
    void SetUp() override {
        CollectionTest::SetUp();
        folder = TestTempDir("collection_gap");
        std::ifstream shipped(std::filesystem::path(REEF_ASSETS_DIR) / "Datas" / "EnemyData.csv");
        std::stringstream kept;
        std::string line;
        while (std::getline(shipped, line)) {
            // Matches at the start of the line only, so the row with id 3 is dropped while rows
            // such as 13 or 30 stay.
            if (line.rfind("3,", 0) != 0) {
                kept << line << "\n";
            }
        }
        std::filesystem::create_directories(folder / "Datas");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the table is read.
        std::ofstream(folder / "Datas" / "EnemyData.csv") << kept.str();
        // The filtered folder is named first so that its EnemyData.csv is found ahead of the
        // shipped one; everything else still comes from the other two roots.
        resources = std::make_unique<engine::Resources>(
            *world, std::vector<std::filesystem::path>{folder, REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR});
        world->SetResources(resources.get());
        // The table is static and may already be loaded, so it is dropped before the filtered one
        // is read.
        MyData::Unload();
        ASSERT_TRUE(MyData::InitMyData(*resources).ok());
    }
    void TearDown() override {
        CollectionTest::TearDown();
        // Unloaded again so that the table with the gap does not carry over into later tests.
        MyData::Unload();
        RemoveTestTempDir(folder);
    }
    std::filesystem::path folder;
};

TEST_F(CollectionGapTest, APageTheTableHasNoSpeciesForIsEmpty) {
    IllustratedPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    engine::LogCapture logs;
    panel->ShowSpecies(3);
    EXPECT_EQ(TextAt(std::string(kPanel) + "Text_Name"), "");
    EXPECT_EQ(TextAt(std::string(kPanel) + "values/Text_Money"), "");
    EXPECT_EQ(panel->fishmode.get(), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "no species 3"), 1);
    // The species after the gap shows a body again, so an empty page does not leave the panel
    // stuck.
    panel->ShowSpecies(4);
    EXPECT_NE(panel->fishmode.get(), nullptr);
}

}  // namespace
}  // namespace reef::test
