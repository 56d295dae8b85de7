#pragma once
// The phase of the game as the game manager holds it. Values are stored and
// compared as numbers by other screens, so they stay fixed.

namespace reef {

enum class GameState {
    Menu = 0,
    Battle = 1,
    Success = 2,
    Fail = 3,
    None = 4,
    Die = 5,
};

const char* GameStateName(GameState state);

}  // namespace reef
