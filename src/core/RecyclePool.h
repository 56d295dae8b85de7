#pragma once
// Gives a pooled effect back to its pool: deactivates its object once every
// particle system on it and its children has stopped (at once when it has none).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace reef {

class RecyclePool : public engine::Component {
public:
    // The particle systems of the object and its children, collected when first enabled.
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    void Start() override;
    // Checked after every Update, so the frame in which the last system stops
    // is the frame the object goes back to the pool.
    void LateUpdate() override;
};

}  // namespace reef
