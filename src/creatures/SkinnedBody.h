#pragma once
// The renderer slot of a creature body part: the material it is drawn with.
// Body templates put one on every skinned part; the renderer reads it later.

#include <memory>

#include "engine/core/Component.h"
#include "src/creatures/CreatureMaterial.h"

namespace reef {

class SkinnedBody : public engine::Component {
public:
    std::shared_ptr<CreatureMaterial> sharedMaterial;
};

}  // namespace reef
