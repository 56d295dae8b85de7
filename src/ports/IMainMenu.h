#pragma once
// What the game manager and the results need of the menu side (panel stack,
// main menu controller). The menu installs itself in the world's Ports; a
// stage played with no menu behind it gets the defaults below, so it can be
// played and left without one.

#include <string>

namespace reef {

class IMainMenu {
public:
    static constexpr const char* kPortName = "IMainMenu";
    virtual ~IMainMenu() = default;

    // The main menu controller's clean-up after the player was killed.
    virtual void GameFailedExit() {}
    // Pops the panel with this object name from the panel stack.
    virtual void PopPanel(const std::string& /*objectName*/) {}
    // Brings the bottom menu bar back over `seconds` (0: at once).
    virtual void ShowDownPanel(float /*seconds*/) {}
    // Activates entry `index` of the home panels (1 is the stage selection).
    virtual void ActivateHomePanel(int /*index*/) {}
    // The coin burst: adds `amount` to the save record's money (the default
    // adds it without the animation).
    virtual void AddMoney(int amount, int coinCount);
    // Something the player asked for is still loading (an ad): the busy spinner.
    virtual void ShowBusy() {}
    // A prompt on the menu waits for the player's answer (a panel is open over home, or the
    // rating question is on its way): nothing that opens by itself may cover it.
    virtual bool AwaitingAnswer() const { return false; }
};

}  // namespace reef
