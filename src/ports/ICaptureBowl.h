#pragma once
// What a capture bullet needs of the fish bowl, which is built later: it
// keeps the captured creature. The fish bowl installs itself in the world's
// Ports; until one exists a stand-in logs the request.

namespace reef {

class ICaptureBowl {
public:
    static constexpr const char* kPortName = "ICaptureBowl";
    virtual ~ICaptureBowl() = default;
    // A creature of species `id` was captured; `fromBattle` is true for a capture bullet.
    virtual void getfish_(int /*id*/, bool /*fromBattle*/) {}
};

}  // namespace reef
