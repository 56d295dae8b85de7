#pragma once
// The stage panel's scene reload, as the game manager uses it to leave a
// stage: a fade covers the screen, the stage scene loads again, the fade
// lifts. The stand-in (used while no stage panel registers) reloads the
// current scene through the scene manager and runs both callbacks around it.

#include <functional>

namespace reef {

class IStagePanel {
public:
    virtual ~IStagePanel() = default;

    // Reloads the scene of the current stage. `covered` runs once the fade has
    // covered the screen (before the load); `uncovering` runs as the fade
    // starts to lift (after the load).
    virtual void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) = 0;
    // Offers the free-weapon panel if one is pending (after the creatures spawn).
    virtual void OfferFreeWeapon() {}

    // The registered stage panel, or the stand-in.
    static IStagePanel& Current();
    // Not owned; null goes back to the stand-in.
    static void Install(IStagePanel* panel);
    static void Uninstall(IStagePanel* panel);
};

}  // namespace reef
