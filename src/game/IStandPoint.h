#pragma once
// What the game manager reads of the scene's stand-point component when a
// stage starts: the point the player stands on. The stand-point component
// implements it; the game manager finds it in the scene.

#include <glm/glm.hpp>

namespace reef {

class IStandPoint {
public:
    virtual ~IStandPoint() = default;
    virtual glm::vec3 ExitPoint() const = 0;
};

}  // namespace reef
