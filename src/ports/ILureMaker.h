#pragma once
// What a bait bullet needs of the fishing side, which is built later: the
// lure behaviour put on the drop point. Its implementer installs itself in the
// world's Ports; until one exists a stand-in logs the request.

namespace engine {
class GameObject;
}

namespace reef {

class ILureMaker {
public:
    static constexpr const char* kPortName = "ILureMaker";
    virtual ~ILureMaker() = default;
    // Puts the lure behaviour (`Bait`) on `holder`, an empty object at the drop point.
    virtual void Bait(engine::GameObject* /*holder*/) {}
};

}  // namespace reef
