#pragma once
// What a fish needs of the battle around it, as three small interfaces that
// the wave manager, the game manager and the fish bowl implement on their own
// components. A fish finds them in the scene when it needs them; a battle
// without one of them simply skips that step.

#include <glm/glm.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace reef {

class BirdBase;

// The wave manager's side.
class IFishSpawner {
public:
    virtual ~IFishSpawner() = default;
    // The swimming volume: its position is the centre, its scale the full extents.
    virtual engine::Transform* scenesize() = 0;
    // Calls OnDeathEvent, when it is set, with the kill's value.
    virtual void OnDeathEvent(int value) = 0;
    // Spawns and activates a creature of row `id` at size factor `size`; `count`
    // adds it to the stage goal. Null when the row or its template is missing.
    virtual BirdBase* addfish(int id, float size, bool count) = 0;
};

// The game manager's side.
class IFishGame {
public:
    virtual ~IFishGame() = default;
    virtual void AddNowScore(int amount) = 0;
    // The "cancelruntoattack" message: one charging creature fewer.
    virtual void cancelruntoattack() = 0;
    // The "attack" message: the gun turns toward `fish` over `seconds` and the player dies.
    virtual void attack(engine::Transform* fish, float seconds) = 0;
};

// The fish bowl's side.
class IFishBowlKills {
public:
    virtual ~IFishBowlKills() = default;
    // A fish of species `fishid` was killed in battle.
    virtual void getfish(int fishid) = 0;
};

// The first active component of the scene that implements the hook, or null.
IFishSpawner* FindFishSpawner(engine::World& world);
IFishGame* FindFishGame(engine::World& world);
IFishBowlKills* FindFishBowl(engine::World& world);

}  // namespace reef
