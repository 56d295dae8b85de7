/*
 * Checks the weapon shop from the player's side: tests press widgets by path or call the panel's
 * methods, then compare what the panel shows with what the save record holds. A weapon table is
 * loaded before the menu is built, so the ids, prices and ad counts expected here come from kShop
 * or kFiveGuns. Purchases, ad rewards and the free-ammunition offer meet in the shared SaveData
 * instance. The last test leaves the world out and checks the purchase rule on local save records.
 */
#include "WeaponShopFixture.h"
#include "engine/render/Camera.h"
#include "src/game/GameManager.h"
#include "src/shooting/ShootingTypes.h"
#include "src/ui/GetFreeWeapon.h"
#include "src/ui/UIManager.h"
#include "src/ui/WeaponPurchase.h"

namespace reef::test {
namespace {

// A shop of every kind of row: guns and ammunition bought with coins, and both
// unlocked by ads (gun 4 after 3 ads, ammunition 1003 after 2), so the screen's
// tests do not follow the shipped prices.
constexpr const char* kShop =
    "Id,Name,Bullet,Power,Money,Type,influenceLength,prefab_name,Adget\n"
    "1,潜猎者,20,10,0,SR,3,SR01,0\n"
    "2,珊瑚猎手,22,25,800,SR,3,SR02,0\n"
    "3,深蓝之眼,25,60,4000,SR,3.5,SR03,0\n"
    "4,海神之矛,28,120,0,SR,4,SR04,3\n"
    "5,浪涌,15,12,1500,ShotGun,6,ShotGun01,0\n"
    "6,怒涛,18,30,6000,ShotGun,6,ShotGun02,0\n"
    "7,碎浪,20,50,12000,ShotGun,6.5,ShotGun03,0\n"
    "8,雷霆,22,80,25000,ShotGun,7,ShotGun04,0\n"
    "9,海啸,25,120,45000,ShotGun,7.5,ShotGun05,0\n"
    "10,鲨齿,30,8,300,Pistol,4,Pistol01,0\n"
    "11,海豚,30,20,2500,Pistol,4,Pistol02,0\n"
    "12,旋涡,40,6,1200,SMG,5,SMG01,0\n"
    "13,风暴,50,15,5000,SMG,5,SMG02,0\n"
    "14,激流,60,35,18000,SMG,5.5,SMG03,0\n"
    "15,潮汐王者,30,250,0,SR,4.5,SR05,8\n"
    "16,利维坦,35,400,60000,SR,5,SR06,0\n"
    "1001,标准弹,0,1,0,BULLET,0,Bullet01,0\n"
    "1002,穿甲弹,1,2,3000,BULLET,0,Bullet02,0\n"
    "1003,空尖弹,2,2,0,BULLET,0,Bullet03,2\n"
    "1004,高爆弹,3,3,12000,BULLET,0,Bullet04,0\n"
    "1005,钨芯弹,4,3,0,BULLET,0,Bullet05,5\n"
    "1006,电磁弹,5,4,40000,BULLET,0,Bullet06,0\n";

// Five guns (two unlocked by the same number of ads) and one ammunition row.
constexpr const char* kFiveGuns =
    "Id,Name,Bullet,Power,Money,Type,influenceLength,prefab_name,Adget\n"
    "1,Gun A,20,10,0,SR,3,SR01,0\n"
    "2,Gun B,22,25,800,SR,3,SR02,0\n"
    "5,Gun C,15,0.1,1500,ShotGun,6,ShotGun01,0\n"
    "20,Gun D,25,60,0,SR,3.5,SR03,2\n"
    "21,Gun E,28,120,0,SR,4,SR04,2\n"
    "1001,Ammo A,0,1,0,BULLET,0,Bullet01,0\n";

class WeaponPanelTest : public WeaponShopFixture {
protected:
    void SetUp() override {
        LoadTables(kShop);
        BuildMenu();
    }
};

TEST_F(WeaponPanelTest, FreshSaveOwnsAndEquipsTheStarterGunAndAmmunition) {
    // The starters come with the weapon panel, not with the save record:
    // AdsCountWithNoWeaponPanel, which builds no panel, finds the gun list empty. Guns and
    // ammunition have separate lists and separate equipped slots.
    SaveData& save = SaveData::Instance();
    EXPECT_EQ(save.List_WeaponGot.items(), std::vector<int>{1});
    EXPECT_EQ(save.List_WeaponGot2.items(), std::vector<int>{1001});
    EXPECT_EQ(save.nowSelectWeapon, 1);
    EXPECT_EQ(save.nowSelectWeapon2, 1001);

    // Tab 0: every gun in table order, gun 1 selected, owned and equipped.
    EXPECT_EQ(panel->nowtag, 0);
    EXPECT_EQ(EntryIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The list is 200 wide for each entry plus 21, so sixteen guns give 3221. The same rule gives
    // 1021 for five entries and 221 for one in the five-gun tests.
    EXPECT_EQ(panel->listbox->sizeDelta(), glm::vec2(200 * 16 + 21, 0));
    EXPECT_EQ(panel->data.id, 1);
    EXPECT_EQ(panel->gundata->text(), "<color=#ABF359>子弹数量</color>:20");
    EXPECT_EQ(panel->gundata2->text(), "<color=#ABF359>威力</color>:10");
    EXPECT_FALSE(Shown(panel->gundata3));
    // The info area tells four states apart: hasweapon for the equipped row, usethis for one owned
    // but not equipped, MoneyGet for a price in coins, AdGet for a count of ads. A state that is
    // on is therefore checked along with others that must be off.
    EXPECT_TRUE(Shown(panel->hasweapon));
    EXPECT_FALSE(Shown(panel->usethis));
    EXPECT_FALSE(Shown(panel->MoneyGet));
    EXPECT_FALSE(Shown(panel->AdGet));
    EXPECT_TRUE(Shown(Entry(1)->using_));
    EXPECT_TRUE(Shown(Entry(1)->usethis));
    EXPECT_FALSE(Shown(Entry(2)->using_));
    EXPECT_FALSE(Shown(Entry(2)->usethis));

    // Each entry shows the render texture named after its model, which its own camera fills.
    const uint32_t sr01 = renderer->RenderTextureId("SR01");
    // Without this check the two comparisons below would also pass if the name were unknown and
    // every id were 0.
    EXPECT_NE(sr01, 0u);
    EXPECT_EQ(Entry(1)->GunImage->renderTexture, sr01);
    EXPECT_EQ(panel->gunimage->renderTexture, sr01);
    engine::GameObject* model = Entry(1)->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "SR01");
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform()->GetChild(0)->gameObject()->GetComponent<engine::Camera>()->targetTexture,
              "SR01");

    // Tab 1: the ammunition rows, 1001 owned and equipped.
    ASSERT_TRUE(Click("bg/content/tabs/tag2"));
    Frames(2);
    EXPECT_EQ(panel->nowtag, 1);
    EXPECT_TRUE(panel->tag2->isuse);
    EXPECT_FALSE(panel->tag1->isuse);
    EXPECT_EQ(EntryIds(), (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_EQ(panel->data.id, 1001);
    EXPECT_EQ(panel->gundata3->text(), "<color=#ABF359>威力倍率</color>:1");
    EXPECT_FALSE(Shown(panel->gundata));
    EXPECT_TRUE(Shown(panel->hasweapon));
    EXPECT_TRUE(Shown(Entry(1001)->using_));
    // The guns' previews are off while their entries are gone.
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(Entry(1001)->Model()->activeSelf());
}

TEST_F(WeaponPanelTest, BuyingNeedsThePriceAndEquipsWhatWasBought) {
    struct Case {
        int money;
        bool bought;
    };
    // Gun 2 costs 800, so the cases stand on either side of the limit: 800 coins buy it and leave
    // 0, while 799 change nothing.
    for (const Case& c : {Case{800, true}, Case{799, false}}) {
        SCOPED_TRACE(c.money);
        // The second pass would otherwise start with gun 2 owned and equipped. The panel stays
        // open between passes, so the starters are granted again by hand, before loaddata renews
        // the entries.
        SaveData& save = SaveData::GetDefaultSaveData();
        WeaponPanel::GrantStarterWeapons();
        tips.clear();
        panel->loaddata();
        Frames(1);  // the new entries' layout
        save.SetMoney(c.money);
        ASSERT_TRUE(Click("bg/content/list/viewport/listbox/item_2"));
        EXPECT_EQ(panel->data.id, 2);
        EXPECT_TRUE(Shown(panel->MoneyGet));
        EXPECT_EQ(panel->gunmoney->text(), "800");
        ASSERT_TRUE(Click("bg/content/info/MoneyGet/buy"));
        if (c.bought) {
            EXPECT_EQ(save.Money(), 0);
            EXPECT_EQ(save.List_WeaponGot.items(), (std::vector<int>{1, 2}));
            EXPECT_EQ(save.nowSelectWeapon, 2);
            EXPECT_TRUE(Shown(panel->hasweapon));
            EXPECT_FALSE(Shown(panel->MoneyGet));
            EXPECT_TRUE(Shown(Entry(2)->using_));
            EXPECT_FALSE(Shown(Entry(1)->using_));
            EXPECT_TRUE(Played(AudioType::购买));
            EXPECT_TRUE(tips.empty());
        } else {
            EXPECT_EQ(save.Money(), 799);
            EXPECT_EQ(save.List_WeaponGot.items(), std::vector<int>{1});
            EXPECT_EQ(save.nowSelectWeapon, 1);
            EXPECT_TRUE(Shown(panel->MoneyGet));
            EXPECT_TRUE(Played(AudioType::钱不够));
            EXPECT_EQ(tips, std::vector<std::string>{"金币不足"});
        }
    }
}

TEST_F(WeaponPanelTest, EquippingAnOwnedEntrySwitchesTheMarker) {
    SaveData& save = SaveData::Instance();
    // Put straight into the save, with no reload of the panel. Gun 5 costs 1500, so the page can
    // offer usethis instead of a price only if the click reads ownership afresh.
    save.List_WeaponGot.Add(5);
    ASSERT_TRUE(Click("bg/content/list/viewport/listbox/item_5"));
    EXPECT_TRUE(Shown(panel->usethis));
    EXPECT_FALSE(Shown(panel->hasweapon));
    EXPECT_FALSE(Shown(panel->MoneyGet));
    ASSERT_TRUE(Click("bg/content/info/usethis"));
    EXPECT_EQ(save.nowSelectWeapon, 5);
    EXPECT_TRUE(Shown(panel->hasweapon));
    EXPECT_TRUE(Shown(Entry(5)->using_));
    EXPECT_EQ(Entry(5)->usethis->color, glm::vec4(1.0f, 0.84f, 0.2f, 1.0f));
}

TEST_F(WeaponPanelTest, AdProgressShowsAndTheNextAdOfAnyKindGrantsTheGun) {
    SaveData& save = SaveData::Instance();
    // adnum is one count shared by the ad-unlocked rows, so gun 4 already stands at 2 of 3 without
    // an ad watched for it.
    save.adnum = 2;
    save.List_WeaponGot2.Add(1003);  // Adget 2: owned, so this ad grants the gun alone
    ASSERT_TRUE(Click("bg/content/list/viewport/listbox/item_4"));  // Adget 3
    EXPECT_TRUE(Shown(panel->AdGet));
    EXPECT_FALSE(Shown(panel->MoneyGet));
    EXPECT_EQ(panel->Adnum->text(), "2 / 3");
    auto* ring = world.Find(std::string(kPanelPath) + "/bg/content/info/AdGet/AdNumObj/ring")
                     ->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(ring->fillAmount(), 2.0f / 3.0f);
    EXPECT_EQ(save.WeaponAd.count(4), 1u);

    // A stamina ad watched elsewhere: the game manager grants its reward and counts it.
    engine::GameObject* gmObject = world.CreateGameObject("GameManager");
    // The component is added while the object is off, so the object becomes active only with
    // GameManager already in place.
    gmObject->SetActive(false);
    GameManager* gm = gmObject->AddComponent<GameManager>();
    gmObject->SetActive(true);
    int rewards = 0;
    // Asking for the ad only hands over the reward. RewardADCallbake reports the ad as watched,
    // which runs the reward and raises adnum from 2 to 3, the count gun 4 needs.
    gm->ShowRewardAD([&] { ++rewards; }, adtype::体力获取);
    gm->RewardADCallbake();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(save.adnum, 3);
    EXPECT_TRUE(save.List_WeaponGot.Contains(4));
    EXPECT_TRUE(Shown(panel->GetNewAdWeapen));
    // The open page already shows it owned.
    EXPECT_FALSE(Shown(panel->AdGet));
    // An unlock by ads does not equip the gun, unlike a purchase with coins, so the page offers
    // usethis.
    EXPECT_TRUE(Shown(panel->usethis));

    // The notice leads to the new gun.
    ASSERT_TRUE(Click("bg/content/list/viewport/listbox/item_1"));
    ASSERT_TRUE(engine::ClickWidget(world, std::string(kPanelPath) + "/GetNewAdWeapen"));
    EXPECT_FALSE(Shown(panel->GetNewAdWeapen));
    EXPECT_TRUE(Shown(panel->GetNewAdWeapen2));
    // A position in the list counted from 0, not an id: gun 4 is the fourth row, hence 3.
    EXPECT_EQ(panel->newweapenid, 3);
    ASSERT_TRUE(Click("bg/content/showcase/GetNewAdWeapen2"));
    EXPECT_FALSE(Shown(panel->GetNewAdWeapen2));
    EXPECT_EQ(panel->data.id, 4);
}

TEST_F(WeaponPanelTest, AmmunitionUnlockedByAdsIsSelectedWhenItsTabOpens) {
    SaveData& save = SaveData::Instance();
    save.adnum = 1;
    panel->adend();  // 1003 needs 2 ads
    EXPECT_TRUE(save.List_WeaponGot2.Contains(1003));
    // Ammunition goes into its own list; a grant must not leak into the guns.
    EXPECT_FALSE(save.List_WeaponGot.Contains(1003));
    panel->getnewadweapen();
    EXPECT_TRUE(Shown(panel->GetNewAdWeapen2));
    ASSERT_TRUE(Click("bg/content/tabs/tag2"));
    EXPECT_FALSE(Shown(panel->GetNewAdWeapen2));
    // The tab opened on its first row, 1001, in the fresh-save test; the pending unlock overrides
    // that. 1001 is still the equipped one, so usethis is offered.
    EXPECT_EQ(panel->data.id, 1003);
    EXPECT_TRUE(Shown(panel->usethis));
}

TEST_F(WeaponPanelTest, OpeningTheWeaponScreenFromTheMenuBarDismissesTheNotice) {
    engine::Json rect = {{"type", "RectTransform"}, {"sizeDelta", {100, 60}}};
    // A second canvas beside the shop's, with a sorting order of its own. btn_Weapon holds the
    // name of the child below, so the two strings must stay equal.
    engine::Json doc = {{"name", "Menu"},
                        {"components",
                         {{{"type", "RectTransform"}},
                          {{"type", "Canvas"}, {"sortingOrder", 10}},
                          {{"type", "UIController"}, {"btn_Weapon", "weapon"}}}},
                        {"children", {{{"name", "weapon"}, {"components", {rect, {{"type", "Image"}}}}}}}};
    world.InstantiateDocument(doc, nullptr, "test menu bar");
    Frames(1);
    SaveData::Instance().adnum = 1;
    panel->adend();  // grants ammunition 1003
    ASSERT_TRUE(Shown(panel->GetNewAdWeapen));
    ASSERT_TRUE(engine::ClickWidget(world, "Menu/weapon"));
    EXPECT_FALSE(Shown(panel->GetNewAdWeapen));
    EXPECT_TRUE(Shown(panel->GetNewAdWeapen2));
    // Dismissed once: a later press of the menu button leaves the second notice alone.
    panel->getnewadweapen2();
    ASSERT_TRUE(engine::ClickWidget(world, "Menu/weapon"));
    EXPECT_FALSE(Shown(panel->GetNewAdWeapen2));
}

// Ids jump from 5 to 20 in this table, so position 3 is gun 20 and position 4 is gun 21. A mix-up
// of position and id shows here, while in kShop a gun's position is just its id less one.
class WeaponPanelFiveGunsTest : public WeaponShopFixture {
protected:
    void SetUp() override {
        // The gun templates' own component, so the shop can count a shotgun's pellets.
        RegisterWeaponTypes(world.registry());
        LoadTables(kFiveGuns);
        BuildMenu();
    }
};

TEST_F(WeaponPanelFiveGunsTest, ListWidthAndGeneralNumberFormat) {
    EXPECT_EQ(panel->weaponlist.size(), 5u);
    EXPECT_EQ(panel->listbox->sizeDelta(), glm::vec2(1021, 0));
    // renewdata takes a list position: 1 is Gun B, whose 25 is printed without decimals, and 2 is
    // Gun C, whose 0.1 times 5 is printed as 0.5 with no trailing zeros.
    panel->renewdata(1);
    EXPECT_EQ(panel->gundata2->text(), "<color=#ABF359>威力</color>:25");
    // A shotgun's power is what one release deals: 0.1 for each of its five pellets.
    panel->renewdata(2);
    EXPECT_EQ(panel->gundata2->text(), "<color=#ABF359>威力</color>:0.5");
    panel->OpenTab(1);
    EXPECT_EQ(panel->listbox->sizeDelta(), glm::vec2(221, 0));
}

TEST_F(WeaponPanelFiveGunsTest, OneAdGrantsBothGunsOfTheSameCountAndTheNoticeLeadsToTheLater) {
    SaveData& save = SaveData::Instance();
    save.adnum = 1;
    panel->renewdata(0);
    panel->buyweapon();  // this row is bought with money: no ad
    EXPECT_EQ(save.adnum, 1);
    panel->renewdata(3);  // gun 20, Adget 2
    // The press on an ad-unlocked row asks for an ad; only the ad watched to the end counts.
    panel->buyweapon();
    EXPECT_EQ(save.adnum, 1);
    GameManager::Instance()->RewardADCallbake();
    EXPECT_EQ(save.adnum, 2);
    // Both guns have Adget 2, so the single step from 1 to 2 grants them together; gun 1 is the
    // starter.
    EXPECT_EQ(save.List_WeaponGot.items(), (std::vector<int>{1, 20, 21}));
    // One position is remembered for the notice, and the later grant wins: 4 is gun 21.
    EXPECT_EQ(panel->newweapenid, 4);
    panel->renewdata(0);
    panel->getnewadweapen();
    panel->getnewadweapen2();
    EXPECT_EQ(panel->data.id, 21);
}

// No weapon screen anywhere: completed ads still count and grant.
TEST_F(WeaponShopFixture, AdsCountWithNoWeaponPanel) {
    LoadTables(kShop);
    BuildMenu(/*withPanel=*/false);
    SaveData& save = SaveData::Instance();
    save.adnum = 1;
    engine::GameObject* gmObject = world.CreateGameObject("GameManager");
    gmObject->SetActive(false);
    GameManager* gm = gmObject->AddComponent<GameManager>();
    gmObject->SetActive(true);
    gm->RewardADCallbake();
    EXPECT_EQ(save.adnum, 2);
    EXPECT_EQ(save.List_WeaponGot2.items(), std::vector<int>{1003});  // Adget 2, ammunition
    EXPECT_TRUE(save.List_WeaponGot.empty());
    gm->RewardADCallbake();
    EXPECT_EQ(save.adnum, 3);
    EXPECT_EQ(save.List_WeaponGot.items(), std::vector<int>{4});  // Adget 3, a sniper rifle
    // The fourth ad reaches no new row's count and grants nothing; the fifth reaches the 5 of
    // ammunition 1005. Gun 15 wants 8 and stays locked, and rows granted earlier are not added
    // again.
    gm->RewardADCallbake();
    gm->RewardADCallbake();
    EXPECT_EQ(save.adnum, 5);
    EXPECT_EQ(save.List_WeaponGot2.items(), (std::vector<int>{1003, 1005}));
    EXPECT_EQ(save.List_WeaponGot.items(), std::vector<int>{4});  // granted once
}

class GetFreeWeaponTest : public WeaponShopFixture {
protected:
    // Loads only the table; each test calls BuildMenu itself, because they differ in whether the
    // weapon panel exists.
    void SetUp() override { LoadTables(kShop); }
    // Needs BuildMenu first, which makes the PopPanel the offer appears under. The cast gives null
    // when the manager holds no panel of this type, so callers check the result before use.
    GetFreeWeapon* Offer() {
        UIManager::Instance()->PushPanel(UIPanelType::GetFreeWeapon);
        Frames(15);  // the open animation
        return dynamic_cast<GetFreeWeapon*>(UIManager::Instance()->GetUI(UIPanelType::GetFreeWeapon));
    }
};

TEST_F(GetFreeWeaponTest, AcceptingEquipsTheOfferedAmmunitionOnce) {
    BuildMenu();
    GetFreeWeapon* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->atk->text(), "攻击力：2");
    ASSERT_TRUE(offer->weaponmodelobj.alive());
    EXPECT_EQ(offer->weaponmodelobj->name(), "Bullet03");
    EXPECT_TRUE(offer->weaponmodelobj->activeSelf());
    EXPECT_EQ(offer->showimg->renderTexture, renderer->RenderTextureId("Bullet03"));
    EXPECT_TRUE(offer->guang->activeSelf());

    ASSERT_TRUE(engine::ClickWidget(world, "UICanvas/bg/PopPanel/GetFreeWeapon(Clone)/bg/content/yes"));
    SaveData& save = SaveData::Instance();
    EXPECT_EQ(save.nowSelectWeapon2, 1003);
    EXPECT_EQ(save.List_WeaponGot2.items(), (std::vector<int>{1001, 1003}));
    EXPECT_TRUE(save.getfreeweapon);
    // The offer leaves the stack with the click, while its closing animation is still to run. The
    // pointer is read again after both, so the panel object has to stay alive once popped.
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    EXPECT_FALSE(offer->guang->activeSelf());
    Frames(20);  // the close animation
    EXPECT_FALSE(offer->weaponmodelobj->activeSelf());
}

TEST_F(GetFreeWeaponTest, WithoutAWeaponScreenThePictureIsEmptyAndClosingWorks) {
    BuildMenu(/*withPanel=*/false);
    GetFreeWeapon* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // With no weapon panel built the offer has no preview model, so the reference is dead and the
    // picture is turned off.
    EXPECT_FALSE(offer->weaponmodelobj.alive());
    EXPECT_FALSE(offer->showimg->enabled());
    ASSERT_TRUE(engine::ClickWidget(world, "UICanvas/bg/PopPanel/GetFreeWeapon(Clone)/bg/content/close"));
    EXPECT_EQ(UIManager::Instance()->Top(), nullptr);
    EXPECT_FALSE(SaveData::Instance().getfreeweapon);
}

}  // namespace
}  // namespace reef::test

namespace reef::test {
namespace {

TEST(WeaponPurchase, CoinsBuyWhatTheyReachOnceAndNeverAnAdWeapon) {
    auto row = [](int id, const char* type, int price, int adget) {
        MyWeaponData r;
        r.id = id;
        r.Type = type;
        r.money = price;
        r.Adget = adget;
        return r;
    };
    // Ammunition at 300 leaves 700 of 1000. The ad row costs 0 coins, which any purse covers, so
    // its refusal has to come from its Adget of 3, not from the price. The owned row also costs 0,
    // yet must be reported as owned, not bought again.
    struct Case {
        const char* what;
        MyWeaponData row;
        int money;
        Purchase result;
        int moneyAfter;
    } cases[] = {
        {"exactly the price", row(7, "ShotGun", 500, 0), 500, Purchase::Bought, 0},
        {"one coin short", row(7, "ShotGun", 500, 0), 499, Purchase::NotEnoughMoney, 499},
        {"ammunition", row(1004, "BULLET", 300, 0), 1000, Purchase::Bought, 700},
        {"unlocked by ads", row(4, "SR", 0, 3), 1000, Purchase::ForAdsOnly, 1000},
        {"owned already", row(1, "SR", 0, 0), 1000, Purchase::AlreadyOwned, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData save;
        // Ids 1 and 9 leave a gap for gun 7: a purchase that merely appended would give 1, 9, 7
        // and fail the order check below.
        save.List_WeaponGot.AddRange({1, 9});
        save.List_WeaponGot2.Add(1001);
        save.SetMoney(c.money);
        EXPECT_EQ(BuyWithCoins(save, c.row), c.result);
        EXPECT_EQ(save.Money(), c.moneyAfter);
        // Ownership has to agree with the result, so a refused purchase must leave the row
        // unowned.
        EXPECT_EQ(Owns(save, c.row), c.result == Purchase::Bought || c.result == Purchase::AlreadyOwned);
        if (c.result == Purchase::Bought && c.row.Type == std::string("ShotGun")) {
            EXPECT_EQ(save.List_WeaponGot.items(), (std::vector<int>{1, 7, 9})) << "kept in id order";
        }
    }
}

}  // namespace
}  // namespace reef::test
