/*
 * Builds the save a player of a given policy would bring to a stage, without playing the stages
 * before it. PrepareSave replays those stages as bookkeeping: it shops, adds the expected reward,
 * records stars, trophies and creatures, and counts ads, while the ledger keeps the totals.
 * BuyBest and EquipBest choose by Firepower, so that one figure steers both purchases and
 * equipment. Everything is written into the shared save singletons and finally stored, and the
 * next stage's shopping depends on the coins and weapons left by the previous one.
 */
#include "app/balance/BalancePolicy.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/save/SaveManager.h"
#include "src/services/WeaponAdUnlock.h"
#include "src/shooting/WeaponScript.h"
#include "src/shooting/WeaponStats.h"
#include "src/ui/BattlePanel.h"
#include "src/ui/WeaponPurchase.h"

namespace reef::app {

namespace {

// Special bullets a new record starts with, per kind.
constexpr int kStartingSpecials = 3;
// Ads the ads player watches per stage won: the triple reward and a refill of special bullets.
constexpr int kAdsPerStage = 2;
// Stamina a player coming back to the game has, enough for a battle.
constexpr int kStamina = 20;

std::vector<TrophyData> LoadTrophies(engine::World& world) {
    std::vector<TrophyData> trophies;
    // A missing resource source, or one of another kind, is treated like an unreadable table: the
    // error is logged and the list stays empty.
    auto* resources = dynamic_cast<engine::Resources*>(world.resources());
    const std::string where = std::string("Datas/") + std::string(TrophyData::kTableName);
    std::optional<std::string> text = resources != nullptr ? resources->LoadText(where) : std::nullopt;
    if (!text) {
        engine::log::Error("balance: {} cannot be read; trophies pay nothing", where);
        return trophies;
    }
    DataManager::CreateDataFromText(*text, where, trophies);
    return trophies;
}

// The strongest setup the save owns, by the shop's figures.
std::pair<const MyWeaponData*, const MyWeaponData*> BestOwned(engine::World& world, const SaveData& save) {
    const MyWeaponData* gun = MyData::GetMyWeaponDataByID(save.nowSelectWeapon);
    const MyWeaponData* ammo = MyData::GetMyWeaponDataByID(save.nowSelectWeapon2);
    // Starting from the selected pair means that an owned pair replaces it only when strictly
    // stronger. The -1 lets an owned pair with non-negative firepower win when the selection names
    // an unknown row.
    double best = gun != nullptr && ammo != nullptr ? Firepower(world, *gun, *ammo) : -1.0;
    for (int g : save.List_WeaponGot.items()) {
        for (int a : save.List_WeaponGot2.items()) {
            const MyWeaponData* gr = MyData::GetMyWeaponDataByID(g);
            const MyWeaponData* ar = MyData::GetMyWeaponDataByID(a);
            if (gr == nullptr || ar == nullptr) {
                continue;
            }
            const double f = Firepower(world, *gr, *ar);
            if (f > best) {
                best = f;
                gun = gr;
                ammo = ar;
            }
        }
    }
    return {gun, ammo};
}

void EquipBest(engine::World& world, SaveData& save) {
    auto [gun, ammo] = BestOwned(world, save);
    // A half for which no row was found keeps its present selection.
    if (gun != nullptr) {
        save.nowSelectWeapon = gun->id;
    }
    if (ammo != nullptr) {
        save.nowSelectWeapon2 = ammo->id;
    }
}

// Buys, while the coins reach one, whatever raises the setup's firepower most (the cheaper on a tie).
void BuyBest(engine::World& world, SaveData& save, Ledger& ledger) {
    // Each purchase can change the best pair and what the next item would add, so everything is
    // worked out again after every buy. Owned rows are skipped, and the loop ends when nothing
    // affordable improves the setup.
    for (;;) {
        EquipBest(world, save);
        auto [gun, ammo] = BestOwned(world, save);
        if (gun == nullptr || ammo == nullptr) {
            return;
        }
        const double now = Firepower(world, *gun, *ammo);
        const MyWeaponData* pick = nullptr;
        double pickPower = now;
        for (const MyWeaponData& row : MyData::myweapondatas()) {
            // Rows with a non-zero Adget are left out of the coin shopping.
            if (row.Adget != 0 || row.money > save.Money() || Owns(save, row)) {
                continue;
            }
            const bool isAmmo = row.Type == "BULLET";
            // Each candidate is tried with the other half of the present pair, so guns and
            // ammunition compete on the same scale.
            const double f = isAmmo ? Firepower(world, *gun, row) : Firepower(world, row, *ammo);
            // The tie rule needs an earlier pick, because a row that merely equals the present
            // setup is not worth buying. With 100 now and two rows reaching 120 for 500 and 300
            // coins, the one for 300 is taken.
            if (f > pickPower || (pick != nullptr && f == pickPower && row.money < pick->money)) {
                pick = &row;
                pickPower = f;
            }
        }
        // A refused purchase must end the loop as well, since the same row would be picked again
        // on the next pass.
        if (pick == nullptr || BuyWithCoins(save, *pick) != Purchase::Bought) {
            return;
        }
        ledger.spent += pick->money;
    }
}

}  // namespace

const char* PolicyName(Policy policy) {
    switch (policy) {
        case Policy::Starter:
            return "starter";
        case Policy::Saver:
            return "saver";
        case Policy::Ads:
            return "ads";
    }
    return "?";
}

std::optional<Policy> ParsePolicy(std::string_view name) {
    // Compares against PolicyName, so the accepted spellings are exactly those that are printed;
    // case matters.
    for (Policy p : AllPolicies()) {
        if (name == PolicyName(p)) {
            return p;
        }
    }
    return std::nullopt;
}

std::vector<Policy> AllPolicies() {
    return {Policy::Starter, Policy::Saver, Policy::Ads};
}

autoplay::PlayStyle StyleOf(Policy policy) {
    autoplay::PlayStyle style;
    style.freeRevive = policy != Policy::Starter;
    style.adRevive = policy == Policy::Ads;
    style.tripleReward = policy == Policy::Ads;
    return style;
}

// Estimates the coins for a win: the third goal mark plus half the mean creature price. With a
// mean of 10, a count of 20 and a scale of 0.5 the goal is 100, and the result is
// GoalMarks(100)[2] + 5. Unknown stages and stages without a matching bird give 0.
int ExpectedWinReward(int stage) {
    const MySceneData* row = stage > 0 ? MyData::GetSceneDataByID(stage) : nullptr;
    if (row == nullptr) {
        return 0;
    }
    double money = 0;
    int species = 0;
    for (const MyEnemyData& e : MyData::myenemydatas()) {
        // Every bird species within the stage's attack limit weighs the same in the mean, however
        // often it might appear.
        if (e.bird && e.atk <= row->atkMax) {
            money += e.money;
            ++species;
        }
    }
    if (species == 0) {
        return 0;
    }
    const double mean = money / species;
    const int goal = static_cast<int>(row->count * mean * static_cast<double>(row->scorebasescale));
    return BattlePanel::GoalMarks(goal)[2] + static_cast<int>(mean / 2);
}

// A figure for comparing setups: a bulletCount of 10, a power per release of 2 and ammunition of
// power 3 give 60. Being a product, it is zero as soon as one factor is.
double Firepower(engine::World& world, const MyWeaponData& gun, const MyWeaponData& ammo) {
    return static_cast<double>(gun.bulletCount) * PowerPerRelease(world, gun) * ammo.power;
}

Ledger PrepareSave(engine::World& world, Policy policy, int stage) {
    SaveData& save = SaveData::Instance();
    SaveData2& progress = SaveData2::Instance();
    Ledger ledger;
    // The shop's first-start grant.
    if (save.List_WeaponGot.Count() == 0) {
        save.List_WeaponGot.Add(1);
        save.List_WeaponGot2.Add(1001);
        save.nowSelectWeapon = 1;
        save.nowSelectWeapon2 = 1001;
    }
    const std::vector<TrophyData> trophies = LoadTrophies(world);
    // Covers the stages before `stage`, so stage 1 skips the loop and stage 5 replays 1 to 4.
    // Shopping comes before the pay, so the coins of one stage are first available for the next.
    for (int k = 1; k < stage; ++k) {
        if (policy != Policy::Starter) {
            BuyBest(world, save, ledger);
        }
        const MySceneData* row = MyData::GetSceneDataByID(k);
        // The tripling applies to the win reward alone, as the trophy money is added afterwards: a
        // reward of 100 and a trophy of 50 pay 350 under the ads policy.
        int pay = ExpectedWinReward(k) * (policy == Policy::Ads ? 3 : 1);
        if (row != nullptr && row->TrophyLevel != 0) {
            progress.SetTrophyGet(row->TrophyLevel, true);
            progress.SetTrophyTime(row->TrophyLevel, 0);
            pay += TrophyData::MoneyOf(trophies, row->TrophyLevel);
        }
        save.SetMoney(save.Money() + pay);
        ledger.earned += pay;
        // Three stars match the reward estimate, which is based on the third goal mark.
        progress.SetLevelStarCount(k, 3);
        save.SetCompleteLevel(k);
        for (const MyEnemyData& e : MyData::myenemydatas()) {
            // Unlike the reward estimate, this also takes in creatures that are not birds.
            if (row != nullptr && e.atk <= row->atkMax) {
                progress.addIllustrated(e.id);
            }
        }
        if (policy == Policy::Ads) {
            for (int i = 0; i < kAdsPerStage; ++i) {
                WeaponAdUnlock::CountAd(save);
                ++ledger.ads;
            }
        }
    }
    // Spends the pay of the last replayed stage, which the loop added after its own shopping.
    if (policy != Policy::Starter) {
        BuyBest(world, save, ledger);
    }
    // The starter never goes through BuyBest, which equips as it buys, so its best owned pair is
    // selected here.
    EquipBest(world, save);
    // Without ads one special bullet of each kind is taken as used per stage won: 3 at stage 1, 2
    // at stage 2, 1 at stage 3 and none from stage 4 on.
    const int specials =
        policy == Policy::Ads ? kStartingSpecials : std::max(0, kStartingSpecials - (stage - 1));
    save.BulletNum.assign(3, specials);
    // Raises a low value only; a record with more stamina keeps it.
    save.strength = std::max(save.strength, kStamina);
    // Read after the final equip, so the ledger names the setup that is stored.
    ledger.gun = save.nowSelectWeapon;
    ledger.ammo = save.nowSelectWeapon2;
    // On disk before the menu's save manager looks for a record, which it would otherwise start afresh.
    if (!SaveManager::Save()) {
        engine::log::Error("balance: the prepared save for stage {} could not be written", stage);
    }
    return ledger;
}

}  // namespace reef::app
