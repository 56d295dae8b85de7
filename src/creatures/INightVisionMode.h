#pragma once
// A creature whose body material can be swapped for the night-vision look and back.

#include <memory>

#include "src/creatures/CreatureMaterial.h"

namespace engine {
class GameObject;
}

namespace reef {

class INightVisionMode {
public:
    virtual ~INightVisionMode() = default;
    virtual std::shared_ptr<CreatureMaterial> normalmat() const = 0;
    // Made on first use.
    virtual std::shared_ptr<CreatureMaterial> nightvisionmat() = 0;
    // The object whose renderer wears the material; null before the body is built.
    virtual engine::GameObject* body() const = 0;
    virtual void TurnToNightVisionMode() = 0;
    virtual void TurnToNormalMode() = 0;
};

}  // namespace reef
