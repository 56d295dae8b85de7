#pragma once
// Creatures for tests: as the alarm sees them (a description with settable
// values, with or without the two alarm interfaces, counting the alarms they
// receive) and as the weapon's target readout sees them.

#include <string>

#include "engine/core/Component.h"
#include "src/creatures/IEnemyFlee.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/IEnemyRunAttack.h"
#include "src/creatures/IEnemyState.h"
#include "src/creatures/IShowBloodUI.h"
#include "src/creatures/IShowEnemyInfo.h"

namespace reef::test {

// A creature's description with settable values: what the alarm and the
// bullets read of a creature.
class FakeEnemyInfo : public IEnemyInfo {
public:
    int speciesId = 1;
    std::string chinese = "鱼";
    std::string english = "Fish";
    int hp = 10;
    int attack = 0;
    AnimalState current = AnimalState::wander;
    int flees = 0;
    int charges = 0;

    int id() const override { return speciesId; }
    std::string chineseName() const override { return chinese; }
    std::string englishName() const override { return english; }
    int currentHP() const override { return hp; }
    int maxHP() const override { return hp; }
    int fleeRatio() const override { return 0; }
    int attackRatio() const override { return attack; }
    int score() const override { return 1; }
    int money() const override { return 1; }
    std::string describe() const override { return {}; }
    bool isbird() const override { return true; }
    std::string prefabName() const override { return english; }
    AnimalState state() const override { return current; }
};

class FakeCreature : public engine::Component, public FakeEnemyInfo {};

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

// A creature as the readout sees it: info lines, a health display and a state.
class ReadoutCreature : public engine::Component,
                        public IShowEnemyInfo,
                        public IShowBloodUI,
                        public IEnemyState {
public:
    std::string info = "鲨鱼\n500\n80";
    AnimalState state = AnimalState::wander;
    int opens = 0, closes = 0;

    std::string GetInfo() override { return info; }
    void OpenUI() override { ++opens; }
    void CloseUI() override { ++closes; }
    AnimalState CurrentState() const override { return state; }
    void ChangeState(AnimalState s) override { state = s; }
};

}  // namespace reef::test
