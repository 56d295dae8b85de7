#pragma once
// What the game manager needs of the aim camera on the weapon's root: the
// death tilt, switching it on, and the six tuning values as text (they come
// from text fields of a debug panel).

#include <functional>
#include <string>

namespace reef {

class IAimCamera {
public:
    virtual ~IAimCamera() = default;

    // Plays the death tilt, then runs `action` when it is set.
    virtual void GameExit(std::function<void()> action) = 0;
    // Turns the camera's per-frame turning on or off.
    virtual void SetAimEnabled(bool enabled) = 0;

    // Each parses the text as a number; text that is not a number changes nothing.
    virtual void SetRecoverSpeed(const std::string& text) = 0;
    virtual void SetMaxXValue(const std::string& text) = 0;
    virtual void SetMinXValue(const std::string& text) = 0;
    virtual void SetMaxYValue(const std::string& text) = 0;
    virtual void SetMinYValue(const std::string& text) = 0;
    virtual void SetMoveScale(const std::string& text) = 0;
};

}  // namespace reef
