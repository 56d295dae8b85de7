#pragma once
// Registers the bullet, bullet kind, miss marker, preview line, bullet camera
// and combat text types, so the bullet templates can name them.

#include "engine/core/Registry.h"

namespace reef {

void RegisterBulletTypes(engine::ComponentRegistry& registry);

}  // namespace reef
