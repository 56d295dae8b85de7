#pragma once
// What the special bullets need of the fishing side that is built later: the
// fish bowl that keeps a captured creature, and the lure a bait shot drops.
// Until an implementation installs itself a stand-in logs the request.

namespace engine {
class GameObject;
}

namespace reef {

class ICaptureBowl {
public:
    virtual ~ICaptureBowl() = default;
    // A creature of species `id` was captured; `fromBattle` is true for a capture bullet.
    virtual void getfish_(int id, bool fromBattle) = 0;

    static ICaptureBowl& Current();
    // Not owned; null (or Uninstall with itself) goes back to the stand-in.
    static void Install(ICaptureBowl* bowl);
    static void Uninstall(ICaptureBowl* bowl);
};

class ILureMaker {
public:
    virtual ~ILureMaker() = default;
    // Puts the lure behaviour (`Bait`) on `holder`, an empty object at the drop point.
    virtual void Bait(engine::GameObject* holder) = 0;

    static ILureMaker& Current();
    static void Install(ILureMaker* maker);
    static void Uninstall(ILureMaker* maker);
};

}  // namespace reef
