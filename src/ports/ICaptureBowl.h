#pragma once
// What a capture bullet needs of the fish bowl, which sits above the battle
// with the menu's screens: it keeps the captured creature. The fish bowl
// installs itself in the world's Ports while it lives; a stage played without
// the menu has none, and a stand-in logs the capture.

namespace reef {

class ICaptureBowl {
public:
    static constexpr const char* kPortName = "ICaptureBowl";
    virtual ~ICaptureBowl() = default;
    // A creature of species `id` was captured; `fromBattle` is true for a capture bullet.
    virtual void getfish_(int /*id*/, bool /*fromBattle*/) {}
};

}  // namespace reef
