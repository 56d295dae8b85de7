#pragma once
// What the numbers of the shipped tables may be. The tables state some limits
// themselves (15 creatures, a distance of 80, a ratio of 100); the rest keep
// every sum and product of the game far inside an int.

#include "src/core/GameLimits.h"

namespace reef {

// Creature strength classes and a stage's strongest class (stages add 10 per 30).
inline constexpr int kMaxStrength = 100000;
// Bullets of one battle: every one is a pooled object, fired one by one.
inline constexpr int kMaxMagazine = 999;
// Damage of one hit.
inline constexpr float kMaxPower = 100000;
inline constexpr int kMaxHp = 10000000;
// Money a creature is worth; 15 of them at size 100 still fit an int many times over.
inline constexpr int kMaxCreatureValue = 1000000;
inline constexpr int kMaxPrice = 1000000000;

}  // namespace reef
