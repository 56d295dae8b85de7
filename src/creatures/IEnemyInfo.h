#pragma once
// The read-only description of a creature that bullets, the wave manager and
// the health display read: its row, its hit points, its thresholds and its state.

#include <string>

#include "src/creatures/AnimalState.h"

namespace reef {

class IEnemyInfo {
public:
    virtual ~IEnemyInfo() = default;
    virtual int id() const = 0;
    virtual std::string chineseName() const = 0;
    virtual std::string englishName() const = 0;
    virtual int currentHP() const = 0;
    virtual int maxHP() const = 0;
    virtual int fleeRatio() const = 0;
    virtual int attackRatio() const = 0;
    virtual int score() const = 0;
    virtual int money() const = 0;
    virtual std::string describe() const = 0;
    virtual bool isbird() const = 0;
    virtual std::string prefabName() const = 0;
    virtual AnimalState state() const = 0;
};

}  // namespace reef
