/*
 * Turns a game phase into constant text that callers must not free.
 */
#include "src/game/GameState.h"

namespace reef {

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Menu:
            return "Menu";
        case GameState::Battle:
            return "Battle";
        case GameState::Success:
            return "Success";
        case GameState::Fail:
            return "Fail";
        case GameState::None:
            return "None";
        case GameState::Die:
            return "Die";
    }
    // A number cast to GameState from outside 0 to 5 ends here.
    return "";
}

}  // namespace reef
