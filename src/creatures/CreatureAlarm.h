#pragma once
// The alarm a shot raises among the struck creature's neighbours: aggressive
// ones charge, timid ones flee, dead ones and those not offering the
// matching interface are left alone.

#include <vector>

#include <glm/glm.hpp>

#include "src/creatures/IEnemyInfo.h"

namespace reef {

struct AlarmResult {
    int charged = 0;
    int fled = 0;
};

class CreatureAlarm {
public:
    // An attackRatio at or above this makes a neighbour aggressive.
    static constexpr int kAggressiveRatio = 50;

    // Alarms every creature of `creatures` other than `struck` within
    // `influenceLength` of `struckPosition`. Creatures that are not components are skipped.
    static AlarmResult Raise(const IEnemyInfo* struck, const glm::vec3& struckPosition,
                             const std::vector<IEnemyInfo*>& creatures, float influenceLength);
};

}  // namespace reef
