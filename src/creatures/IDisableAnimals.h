#pragma once
// A creature that can be told to stop reacting and become unhittable, as the
// wave manager does to every creature when a stage is left.

namespace reef {

class IDisableAnimals {
public:
    virtual ~IDisableAnimals() = default;
    virtual void DisableSelf() = 0;
};

}  // namespace reef
