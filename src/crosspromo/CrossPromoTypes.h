#pragma once
// Names the cross-promotion component types for documents.

#include "engine/core/Registry.h"

namespace reef {

void RegisterCrossPromoTypes(engine::ComponentRegistry& registry);

}  // namespace reef
