/*
 * Narrows the world's resource provider to Resources, giving null for a provider of another type.
 */
#include "engine/io/Environment.h"

#include "engine/io/Resources.h"

namespace engine {

Resources* Environment::resources() const {
    return dynamic_cast<Resources*>(world_.resources());
}

}  // namespace engine
