/*
 * Enters the line in its world's ActiveSet when enabled and takes it out when disabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/World.h"

namespace engine {

void LineRenderer::OnEnable() {
    world().Service<ActiveSet<LineRenderer>>().Add(this);
}

void LineRenderer::OnDisable() {
    world().Service<ActiveSet<LineRenderer>>().Remove(this);
}

}  // namespace engine
