// The fish bowl's page: its numbers and texts, the three upgrades, the
// waiting income and its shell, feeding, and the buttons to the collect
// panel, the sell screen and the catalogue.

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/foodbasic.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/fishing/BowlRules.h"
#include "src/fishing/Flower_size.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// The catalogue of every species is home page 4.
constexpr int kCataloguePage = 4;

void SetText(engine::Text* label, const std::string& value) {
    if (label != nullptr) {
        label->SetText(value);
    }
}

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// A number as the bowl's texts show a float: no trailing zeros ("1000", "1012.6").
std::string PlainFloat(double value) {
    // The cast drops the noise of double arithmetic: 1012.6000000000001 would print all its
    // digits, but as a float it prints 1012.6.
    return fmt::format("{}", static_cast<float>(value));
}

void Tip(const char* text) {
    EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string(text));
}

}  // namespace

// Gathers what belongs to one upgrade, so that renew() and Upgrade_() can treat all three alike: 0
// is capacity, 1 efficiency, and any other index the income cap. level points into the save
// itself, so writing through it changes the saved level. The other pointers come straight from
// references and can be null.
FishBowl::UpgradeView FishBowl::Upgrade(int index) {
    SaveData& save = SaveData::Instance();
    switch (index) {
        case 0:
            return {&save.BowlLevel1, update1.get(),    canttouch1.get(), lever1.get(),
                    UsetMoney1.get(), showlever1.get(), maxlever1.get(),  partic1.get()};
        case 1:
            return {&save.BowlLevel2, update2.get(),    canttouch2.get(), lever2.get(),
                    UsetMoney2.get(), showlever2.get(), maxlever2.get(),  partic2.get()};
        default:
            return {&save.BowlLevel3, update3.get(),    canttouch3.get(), lever3.get(),
                    UsetMoney3.get(), showlever3.get(), maxlever3.get(),  partic3.get()};
    }
}

// Derives the bowl's figures afresh from the save's fish and three levels, and writes nothing back
// to it. The base incomes are added up first and the efficiency is applied once, to the sum. A
// fish of an unknown species adds no income but still takes a place in count.
void FishBowl::ReadRules() {
    SaveData& save = SaveData::Instance();
    double sum = 0;
    for (const SaveFishData& fish : save.fishlist) {
        // A species the table does not have earns nothing (addfish says so once).
        if (const MyEnemyData* row = MyData::GetEnemyDataByID(fish.fishid)) {
            sum += BowlRules::BaseIncome(row->money);
        }
    }
    maxfish = BowlRules::Capacity(save.BowlLevel1);
    addval = BowlRules::Efficiency(save.BowlLevel2);
    maxmoney = BowlRules::Cap(save.BowlLevel3);
    count = static_cast<int>(save.fishlist.size());
    levelmoney = BowlRules::kLevelMoney;
    nowaddhow = BowlRules::HourlyIncome(sum, addval);
}

// Rewrites the page's texts and ends by bringing the waiting income up to date. ReadRules() has to
// run first, since the texts are built from the fields it sets.
void FishBowl::renew() {
    ReadRules();
    SaveData& save = SaveData::Instance();
    const std::string fill = std::to_string(count) + "/" + std::to_string(maxfish);
    // The texts below are the bowl's own, as players know them, in the player's language.
    const DataManager& texts = *DataManager::Instance();
    SetText(Data1.get(), texts.GetLocalName("鱼缸容量:{} 条", fill));
    SetText(Data2.get(), texts.GetLocalName("产出效率:{}%", addval));
    SetText(Data3.get(), texts.GetLocalName("收益上限:{}", maxmoney));
    SetText(getmoney.get(),
            texts.GetLocalName("<color=#ABF359>收益</color>：{}/小时", PlainFloat(nowaddhow)));
    SetText(fishnumber.get(), texts.GetLocalName("<color=#ABF359>养鱼数量</color>：{}", fill));
    // FishBowlManager::RefreshTitle() copies this text, so the sell screen's title depends on it
    // being written here.
    SetText(FishBowlManagerText.get(), texts.GetLocalName("鱼缸({})", fill));
    for (int i = 0; i < 3; ++i) {
        const UpgradeView u = Upgrade(i);
        const int level = *u.level;
        SetText(u.lever, "Lv" + std::to_string(level));
        SetText(u.price, std::to_string(BowlRules::UpgradeCost(level)));
        Show(u.maxlever, level >= BowlRules::kMaxLevel);
        Show(u.showlever, level < BowlRules::kMaxLevel);
        const int affordable = save.Money() < BowlRules::UpgradeCost(level) ? 0 : 1;
        // hasmoney holds the last result for each upgrade, so overlay and picture are touched only
        // when it flips. Anything added below this test would be skipped while the result stays
        // the same.
        if (hasmoney[static_cast<size_t>(i)] == affordable) {
            continue;
        }
        hasmoney[static_cast<size_t>(i)] = affordable;
        Show(u.overlay, affordable == 0);
        // Pictures 0 to 2 belong to the upgrades and 3 is shared by those the player cannot pay
        // for: upgrade 1 shows picture 1 when affordable, otherwise 3. If updateimg is too short,
        // the button keeps the picture it has.
        const size_t picture = affordable != 0 ? static_cast<size_t>(i) : 3;
        if (u.button != nullptr && picture < updateimg.size()) {
            if (auto* look = u.button->gameObject()->GetComponent<engine::Image>()) {
                look->sprite = updateimg[picture];
            }
        }
    }
    CumulativeMoney();
}

void FishBowl::renewilltext() {
    SetText(illtext.get(), std::to_string(SaveData::Instance().Illustrated.size()) + "/" +
                               std::to_string(MyData::EnemyMaxCount()));
}

// Adds the income for the time since lastgetmoney and then moves that mark to now, so no stretch
// is counted twice; 1800 seconds count as 0.5 hours. ReadRules() runs here too, so rate and cap
// match the save even when renew() has not gone before.
void FishBowl::CumulativeMoney() {
    ReadRules();
    SaveData& save = SaveData::Instance();
    const engine::DateTime now = world().clock().Now();
    const double hours = now.SecondsSince(save.lastgetmoney) / 3600.0;
    save.CumulativeMoney = BowlRules::Accrue(save.CumulativeMoney, nowaddhow, hours, maxmoney);
    SetText(money.get(), fmt::format("{:.0f}", save.CumulativeMoney));
    save.lastgetmoney = now;
    // While the bowl's scene is hidden its shell waits; enable() sets it on the way in.
    if (engine::Animator* shell = anima.get(); shell != nullptr && shell->isActiveAndEnabled()) {
        shell->SetBool("isopen", BowlRules::ShellOpen(save.CumulativeMoney, maxmoney));
    }
}

void FishBowl::loadscene() {
    engine::Transform* groups = scene_flower.get();
    if (groups == nullptr) {
        return;
    }
    const int level = SaveData::Instance().BowlLevel1;
    // Group 0 is left as it is. With level 2 and four groups, groups 1 and 2 are on and 3 is off.
    for (int i = 1; i < groups->childCount(); ++i) {
        groups->GetChild(i)->gameObject()->SetActive(level >= i);
    }
}

// --- upgrades ---

void FishBowl::update1_() {
    Upgrade_(0);
}
void FishBowl::update2_() {
    Upgrade_(1);
}
void FishBowl::update3_() {
    Upgrade_(2);
}

void FishBowl::Upgrade_(int index) {
    SaveData& save = SaveData::Instance();
    const UpgradeView u = Upgrade(index);
    const int level = *u.level;
    const int cost = BowlRules::UpgradeCost(level);
    AudioManager* audio = AudioManager::Instance();
    // Money is tested before the level, so a player at the top level who is short of the cost gets
    // the money message, not the one about the level.
    if (save.Money() < cost) {
        audio->PlaySound(AudioType::钱不够);
        Tip("您的钱不够升级");
        return;
    }
    audio->PlaySound(AudioType::点击升级鱼缸);
    if (level >= BowlRules::kMaxLevel) {
        Tip("等级已满");
        return;
    }
    // cost and level were both read before the change: going from 2 to 3 is charged at the cost
    // for level 2, while GrowDecorations() receives 3.
    save.SetMoney(save.Money() - cost);
    *u.level = level + 1;
    save.MarkChanged();
    if (index == 0) {
        GrowDecorations(level + 1);
    }
    if (u.sparkle != nullptr) {
        u.sparkle->Play();
    }
    // Comes last, so that the texts and all three affordability pictures follow the new level and
    // the smaller purse.
    renew();
}

// level is the one just reached and also the child index, as in loadscene(): with four groups,
// level 3 opens the last one and level 4 does nothing.
void FishBowl::GrowDecorations(int level) {
    engine::Transform* groups = scene_flower.get();
    // One group per capacity level as far as the scene has them; past the last, nothing new grows.
    if (groups == nullptr || level < 0 || level >= groups->childCount()) {
        return;
    }
    engine::Transform* group = groups->GetChild(level);
    group->gameObject()->SetActive(true);
    engine::GameObject* sparkle = addflower_particle.get();
    for (engine::Transform* decoration : group->children()) {
        decoration->gameObject()->AddComponent<Flower_size>();
        if (sparkle != nullptr) {
            engine::GameObject* copy =
                world().Instantiate(sparkle, decoration->position(), glm::quat(1, 0, 0, 0), scene.get());
            if (copy != nullptr) {
                copy->SetActive(true);
                world().Destroy(copy, kSparkleSeconds);
            }
        }
    }
}

// --- feeding ---

void FishBowl::BGinput() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    addfood(0);
}

void FishBowl::addfood(int type) {
    AudioManager::Instance()->PlaySound(AudioType::撒鱼饵);
    engine::GameObject* templ = food.get();
    engine::Transform* box = trans.get();
    if (templ == nullptr || box == nullptr || !scene.alive()) {
        engine::log::Warning("fish bowl '{}': no food template or swimming box, nothing is dropped", path());
        return;
    }
    engine::Random& random = world().random();
    const glm::vec3 extent = box->lossyScale();
    // The box's scale sets the drop area: with a scale of 2 on each axis, the pellet starts up to
    // 5 units either side of the centre in x and z, and 5 above it.
    const glm::vec3 at =
        box->position() + glm::vec3(5.0f * extent.x * random.Range(-0.5f, 0.5f), 2.5f * extent.y,
                                    5.0f * extent.z * random.Range(-0.5f, 0.5f));
    engine::GameObject* pellet = world().Instantiate(templ, at, glm::quat(1, 0, 0, 0), scene.get());
    if (pellet == nullptr) {
        return;  // the copy was refused; the engine said why
    }
    // Both values are set before the pellet is switched on. floor lies as far below the centre as
    // the drop point lies above it: a centre at y 10 with scale 2 gives a start at 15 and a floor
    // at 5.
    if (auto* bait = pellet->GetComponent<foodbasic>()) {
        bait->type = type;
        bait->floor = box->position().y - 2.5f * extent.y;
    }
    pellet->SetActive(true);
}

// --- the other screens ---

void FishBowl::opengetmoneypanel() {
    SaveData& save = SaveData::Instance();
    // The save is marked only when the flag really changes, while the hint button is hidden on
    // every call.
    if (save.dianjilingqu) {
        save.dianjilingqu = false;
        save.MarkChanged();
    }
    if (engine::Button* hint = getmoneybut.get()) {
        hint->gameObject()->SetActive(false);
    }
    AudioManager::Instance()->PlaySound(AudioType::点击贝壳);
    UIManager::Instance()->PushPanel(UIPanelType::CumulativeMoneyPanel);
}

void FishBowl::OpenManager() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PushPanel(UIPanelType::BowlController);
}

void FishBowl::OpenCatalogue() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    Port<IMainMenu>(world()).ActivateHomePanel(kCataloguePage);
}

}  // namespace reef
