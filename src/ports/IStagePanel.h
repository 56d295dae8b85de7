#pragma once
// The stage panel's scene reload, as the game manager uses it to leave a
// stage: a fade covers the screen, the stage scene loads again, the fade
// lifts. The stage panel installs itself in the world's Ports; while none is
// live, a stand-in reloads the current scene and runs both callbacks around it.

#include <functional>

namespace reef {

class IStagePanel {
public:
    static constexpr const char* kPortName = "IStagePanel";
    virtual ~IStagePanel() = default;

    // Reloads the scene of the current stage. `covered` runs once the fade has
    // covered the screen (before the load); `uncovering` runs as the fade
    // starts to lift (after the load).
    virtual void ReloadStageScene(std::function<void()> /*covered*/, std::function<void()> /*uncovering*/) {}
    // Offers the free-weapon panel if one is pending (after the creatures spawn).
    virtual void OfferFreeWeapon() {}
};

}  // namespace reef
