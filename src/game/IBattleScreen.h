#pragma once
// What the game manager, the wave manager, the weapon and the bullets need of
// the battle screen. The live battle screen registers itself; while none is
// live, Current() answers with a stand-in that does nothing, so no caller has
// to check.

#include <string>

#include <glm/glm.hpp>

namespace reef {

class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;

    // --- target readout, filled by the weapon ---
    // Target name (the label on top of the readout).
    virtual void SetTargetName(const std::string& text) = 0;
    // Target value (the label beside the icon).
    virtual void SetTargetDescribe(const std::string& text) = 0;
    // The image behind the target name and the value icon, shown together.
    virtual void ShowTargetImages(bool shown) = 0;
    // Anchored positions of the value label, the value icon and the name's
    // parent (the shotgun layout moves them).
    virtual void PlaceTargetReadout(const glm::vec2& describe, const glm::vec2& icon,
                                    const glm::vec2& name) = 0;
    // Danger label: above 50 high, 1..50 low, 0 none, negative hides it.
    virtual void setshowhit(int hitnum) = 0;
    // The finger is (true) or is not (false) in the no-fire strip.
    virtual void changeshout(bool notshout) = 0;
    virtual void openLens() = 0;
    virtual void closeLens() = 0;
    // Loaded special bullet label; empty hides it.
    virtual void setbullettype(const std::string& name) = 0;

    // --- game manager and wave manager ---
    virtual void ShowWarning() = 0;
    virtual void HideWarning() = 0;
    // The player is dying: stop the screen's routines and its pending pop-ups.
    virtual void StopOtherPop() = 0;
    // Extra bullets granted by an ad reward.
    virtual void AddBullet(int count) = 0;

    // The live battle screen, or the do-nothing stand-in.
    static IBattleScreen& Current();
    // Not owned. A screen installs itself while it lives and passes null (or
    // itself to Uninstall) when it goes.
    static void Install(IBattleScreen* screen);
    static void Uninstall(IBattleScreen* screen);
};

}  // namespace reef
