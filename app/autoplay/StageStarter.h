#pragma once
// Starts a stage the way the stage panel's play button does, for `--stage`
// and the bot: carries the stage id into the stage's scene ("场景<Scene>")
// so its stand and wave manager spawn for it while it loads, sets the game
// state to Battle, hands the player the selected gun and shows the battle HUD.

#include <optional>
#include <string>

#include "engine/core/World.h"

namespace reef {
class SaveData;
}

namespace reef::autoplay {

// The scene of stage `stage`, or empty (logged) when the table has no such row.
std::optional<std::string> StageSceneName(int stage);

// The gun the save has selected, or gun 1 when it selects none, an unknown
// row or a row that is not a gun (ammunition).
int StageWeapon(const SaveData* save);

struct StageStart {
    int stage = 0;
    int weaponId = 0;
    std::string scene;
};

class StageStarter {
public:
    static constexpr const char* kHudPrefab = "Prefabs/UI/BattleHud";

    // Loads the stage's scene now and starts the battle; empty (logged) when
    // the stage, its scene or the scene's game manager is missing.
    static std::optional<StageStart> Start(engine::World& world, int stage);
};

}  // namespace reef::autoplay
