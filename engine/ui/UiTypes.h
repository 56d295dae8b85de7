#pragma once
// Registers every interface component under its document name ("RectTransform",
// "Image", "Text", "Button", …) with its fields; colours are "#RRGGBBAA".

#include "engine/core/Registry.h"

namespace engine {

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace engine
