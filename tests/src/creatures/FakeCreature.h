/*
 * Tests set attack and current, which attackRatio() and state() report, and read flees and charges
 * afterwards. The derived classes differ only in the alarm interfaces they add, so code that looks
 * for an interface can tell them apart. The counters sit in the base, so a creature without an
 * alarm interface can be checked for zero too.
 */
#pragma once
// Creatures for tests: a description with settable values, with or without
// the two alarm interfaces, counting the alarms they receive.

#include <string>

#include "engine/core/Component.h"
#include "src/creatures/IEnemyFlee.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/IEnemyRunAttack.h"

namespace reef::test {

class FakeCreature : public engine::Component, public IEnemyInfo {
public:
    int attack = 0;
    AnimalState current = AnimalState::wander;
    int flees = 0;
    int charges = 0;

    // Fixed for every instance, so an id cannot tell two fakes apart; compare pointers instead.
    int id() const override { return 1; }
    std::string chineseName() const override { return "鱼"; }
    std::string englishName() const override { return "Fish"; }
    int currentHP() const override { return 10; }
    int maxHP() const override { return 10; }
    int fleeRatio() const override { return 0; }
    int attackRatio() const override { return attack; }
    int score() const override { return 1; }
    int money() const override { return 1; }
    std::string describe() const override { return {}; }
    bool isbird() const override { return true; }
    std::string prefabName() const override { return "Fish"; }
    AnimalState state() const override { return current; }
};

class TimidCreature : public FakeCreature, public IEnemyFlee {
public:
    void EnemyFlee() override { ++flees; }
};

class AggressiveCreature : public FakeCreature, public IEnemyRunAttack {
public:
    void EnemyRunAttack() override { ++charges; }
};

class BothCreature : public FakeCreature, public IEnemyFlee, public IEnemyRunAttack {
public:
    void EnemyFlee() override { ++flees; }
    void EnemyRunAttack() override { ++charges; }
};

}  // namespace reef::test
