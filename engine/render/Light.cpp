/*
 * Enters the light in its world's ActiveSet on enable and withdraws it on disable.
 */
#include "engine/render/Light.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/World.h"

namespace engine {

void Light::OnEnable() {
    world().Service<ActiveSet<Light>>().Add(this);
}

void Light::OnDisable() {
    world().Service<ActiveSet<Light>>().Remove(this);
}

}  // namespace engine
