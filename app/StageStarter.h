#pragma once
// Starts a stage the way the stage panel's play button does, for `--stage`
// and the bot: carries the stage id into the stage's scene ("场景<Scene>")
// so its stand and wave manager spawn for it while it loads, hands the player
// the selected gun, opens the battle screen on the pop-up stack and sets the
// game state to Battle. From there the stage ends as any other: the battle
// screen opens the victory or failure panel.

#include <optional>
#include <string>

#include "engine/core/World.h"

namespace reef {
class SaveData;
class UIManager;
}  // namespace reef

namespace reef::app {

// The scene of stage `stage`, or empty (logged) when the table has no such row.
std::optional<std::string> StageSceneName(int stage);

// The gun the save has selected, or gun 1 when it selects none, an unknown
// row or a row that is not a gun (ammunition).
int StageWeapon(const SaveData* save);

// The pop-up stack the battle and results panels open on: the menu's canvas
// when one is live, else a bare interface canvas with only the panel holder
// ("UICanvas/bg/PopPanel"), kept over scene reloads as the menu's is. The bare
// canvas stands in for the menu's hooks while it lives: collecting a win or
// leaving a stage (giving up) loads the home scene (the "startScene" setting,
// "Menu" by default) at the end of that frame, removes the bare canvas for the
// menu's own, and keeps the played stage as the current one, its scene behind
// the menu. The coins are paid into the save, once.
UIManager* BattleScreenStack(engine::World& world);

struct StageStart {
    int stage = 0;
    int weaponId = 0;
    std::string scene;
};

class StageStarter {
public:
    // Loads the stage's scene now and starts the battle; empty (logged) when
    // the stage, its scene, the scene's game manager or the battle screen is missing.
    static std::optional<StageStart> Start(engine::World& world, int stage);
    // Start, from a seed of its own, recorded as a replay (or played back from the one the
    // world's replay recorder expects).
    static std::optional<StageStart> StartRecorded(engine::World& world, int stage);
};

}  // namespace reef::app
