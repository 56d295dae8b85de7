/*
 * Ties the Animator class to the type name documents use.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"

namespace engine {

void RegisterAnimTypes(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
}

}  // namespace engine
