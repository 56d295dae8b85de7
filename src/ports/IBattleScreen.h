#pragma once
// What the game manager, the wave manager, the weapon and the bullets need of
// the battle screen. The live battle screen installs itself in the world's
// Ports; outside a battle nobody is there and every call does nothing.

#include <string>

#include <glm/glm.hpp>

namespace reef {

class IBattleScreen {
public:
    static constexpr const char* kPortName = "IBattleScreen";
    virtual ~IBattleScreen() = default;

    // --- target readout, filled by the weapon ---
    // Target name (the label on top of the readout).
    virtual void SetTargetName(const std::string& /*text*/) {}
    // Target value (the label beside the icon).
    virtual void SetTargetDescribe(const std::string& /*text*/) {}
    // The image behind the target name and the value icon, shown together.
    virtual void ShowTargetImages(bool /*shown*/) {}
    // Anchored positions of the value label, the value icon and the name's
    // parent (the shotgun layout moves them).
    virtual void PlaceTargetReadout(const glm::vec2& /*describe*/, const glm::vec2& /*icon*/,
                                    const glm::vec2& /*name*/) {}
    // Danger label: above 50 high, 1..50 low, 0 none, negative hides it.
    virtual void setshowhit(int /*hitnum*/) {}
    // The finger is (true) or is not (false) in the no-fire strip.
    virtual void changeshout(bool /*notshout*/) {}
    virtual void openLens() {}
    virtual void closeLens() {}
    // Loaded special bullet label; empty hides it.
    virtual void setbullettype(const std::string& /*name*/) {}
    // The screen point (pixels, y up) the aim ray goes through: where the crosshair belongs.
    virtual void PlaceCrosshair(const glm::vec2& /*screenPoint*/) {}

    // --- game manager and wave manager ---
    virtual void ShowWarning() {}
    virtual void HideWarning() {}
    // The player is dying: stop the screen's routines and its pending pop-ups.
    virtual void StopOtherPop() {}
    // Extra bullets granted by an ad reward.
    virtual void AddBullet(int /*count*/) {}
};

}  // namespace reef
