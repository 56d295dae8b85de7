#pragma once
// The fish bowl as the menu holds it: the shipped page "Prefabs/UI/ShopPanel"
// under the menu's home panels, over the pop-up canvas of MenuScreenTest,
// with its scene and render stations moved out into the world.

#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/show_fish.h"
#include "src/core/EventCenter.h"
#include "src/save/SaveData.h"
#include "tests/src/ui/MenuScreenFixture.h"

namespace reef::test {

class BowlTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        // The food sensors of the bowl's fish are colliders.
        engine::RegisterPhysicsTypes(world->registry());
        // The shipped layer table names the bowl fish's food sensors.
        engine::LayerMask::SetLayerName(9, "fish");
        engine::Json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}};
        engine::GameObject* homes = world->InstantiateDocument({{"name", "Homes"}, {"components", {stretch}}},
                                                               Find("UICanvas/bg")->transform(), "homes");
        // Under the pop-ups, as in the menu.
        homes->transform()->SetAsFirstSibling();
        engine::GameObject* prefab = resources->LoadPrefab("Prefabs/UI/ShopPanel");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* page = world->Instantiate(prefab, homes->transform());
        page->SetActive(true);
        bowl = page->GetComponent<FishBowl>();
        ASSERT_NE(bowl, nullptr);
        EventCenter::AddListener(EventTypeEnum::ShowTips, CallBack<std::string>(this, &BowlTest::Tip));
        Frames(1);
    }
    void TearDown() override {
        EventCenter::Reset();
        MenuScreenTest::TearDown();
        engine::LayerMask::ResetNames();
    }
    void Tip(std::string text) { tips.push_back(std::move(text)); }

    // The bowl's page, shown as the menu's bowl tab shows it.
    void ShowPage() {
        bowl->background()->gameObject()->SetActive(true);
        Frames(1);
    }
    void HidePage() {
        bowl->background()->gameObject()->SetActive(false);
        Frames(1);
    }
    SaveData& Save() { return SaveData::Instance(); }
    // Saved fish of these species, with serials from 0.
    void Keep(const std::vector<int>& species) {
        SaveData& save = Save();
        for (int fishid : species) {
            SaveFishData fish;
            fish.id = save.getfishid++;
            fish.fishid = fishid;
            save.fishlist.push_back(fish);
        }
        bowl->renew();
    }
    std::vector<int> Swimming() const {
        std::vector<int> serials;
        for (const auto& fish : bowl->fishlist) {
            if (fish.alive()) {
                serials.push_back(fish->id);
            }
        }
        return serials;
    }
    std::string Page(const std::string& inside) const { return bowl->gameObject()->path() + "/bg/" + inside; }

    FishBowl* bowl = nullptr;
    std::vector<std::string> tips;
};

}  // namespace reef::test
