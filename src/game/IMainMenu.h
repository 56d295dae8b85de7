#pragma once
// What the game manager needs of the menu side (panel stack, main menu
// controller, weapon panel) while those screens are built elsewhere. The menu
// installs its implementation; until then a stand-in does nothing, so a stage
// can be played and left without any menu in the scene.

#include <string>

namespace reef {

class IMainMenu {
public:
    virtual ~IMainMenu() = default;

    // The main menu controller's clean-up after the player was killed.
    virtual void GameFailedExit() {}
    // Pops the panel with this object name from the panel stack.
    virtual void PopPanel(const std::string& /*objectName*/) {}
    // Brings the bottom menu bar back over `seconds` (0: at once).
    virtual void ShowDownPanel(float /*seconds*/) {}
    // Activates entry `index` of the home panels (1 is the stage selection).
    virtual void ActivateHomePanel(int /*index*/) {}
    // A rewarded ad was watched: the weapon panel counts it towards the
    // weapons unlocked by ads.
    virtual void CountWatchedAd();
    // The coin burst: adds `amount` to the save record's money (the stand-in
    // adds it without the animation).
    virtual void AddMoney(int amount, int coinCount);

    static IMainMenu& Current();
    // Not owned; null goes back to the stand-in.
    static void Install(IMainMenu* menu);
    static void Uninstall(IMainMenu* menu);
};

}  // namespace reef
