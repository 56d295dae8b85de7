#pragma once
// The three kinds of player the balance runs stand in for, and the save each
// would have when a stage starts:
// - starter: keeps the first gun, never buys, never watches an ad;
// - saver: wins each stage once, takes the free revive, and buys the best
//   gun (and ammunition) its coins reach whenever they reach one;
// - ads: the saver who also watches every ad offered: the triple reward of
//   each win, the revive, a refill of special bullets each stage, and the
//   guns the watched ads unlock.
// The save is built by the game's own rules: coins are what the wins and
// trophies of the earlier stages pay, guns are bought through the shop's
// rule and ads counted through the ad-unlock rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/AutoplayRunner.h"

namespace engine {
class World;
}

namespace reef {
struct MyWeaponData;
}

namespace reef::app {

enum class Policy { Starter, Saver, Ads };

const char* PolicyName(Policy policy);
std::optional<Policy> ParsePolicy(std::string_view name);
// Every policy, in the order reports list them.
std::vector<Policy> AllPolicies();

// How a player of the policy answers the end of a battle.
autoplay::PlayStyle StyleOf(Policy policy);

// What a player of the policy did before a stage, for the log and the report.
struct Ledger {
    int earned = 0;  // coins the earlier wins and trophies paid
    int spent = 0;   // coins given for guns and ammunition
    int ads = 0;     // rewarded ads watched
    int gun = 0;     // the gun and ammunition equipped for the stage
    int ammo = 0;
};

// The coins a single-reward win of `stage` pays on average, from the tables:
// the third goal mark of a stage with its average creatures, plus half a kill
// of overshoot.
int ExpectedWinReward(int stage);

// A setup's strength as the shop shows it: bullets times the power of a
// release (every pellet, every burst shot) times the ammunition's factor.
double Firepower(engine::World& world, const MyWeaponData& gun, const MyWeaponData& ammo);

// Writes into the (fresh) save what a player of `policy` holds when `stage`
// starts: stages before it won with three stars and their trophies, the
// species met, coins, guns bought, ads watched, special bullets, stamina.
// The tables must be loaded.
Ledger PrepareSave(engine::World& world, Policy policy, int stage);

}  // namespace reef::app
