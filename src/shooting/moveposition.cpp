/*
 * Applies the reflected local position in Start, then destroys the component itself; the object
 * stays.
 */
#include "src/shooting/moveposition.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

void moveposition::Start() {
    transform()->SetLocalPosition(v3);
    world().Destroy(this);
}

void moveposition::Reflect(engine::TypeBuilder<moveposition>& type) {
    type.Field("v3", &moveposition::v3);
}

}  // namespace reef
