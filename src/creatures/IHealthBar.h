#pragma once
// What a creature needs of its floating health bar: show, hide and fill. The
// bar component of the health display implements it; creatures hold it by Ref.

namespace reef {

class IHealthBar {
public:
    virtual ~IHealthBar() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Shows the bar filled to `ratio` (0…1).
    virtual void SetBlood(float ratio) = 0;
};

}  // namespace reef
