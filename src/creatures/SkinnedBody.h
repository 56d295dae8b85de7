#pragma once
// The renderer slot of a creature body part: the material it is drawn with.
// Body templates put one on every skinned part; setting its material also
// gives the part's MeshRenderer that look (the shader, the albedo texture),
// so what the game swaps (night vision and back) is what is drawn.

#include <memory>

#include "engine/core/Component.h"
#include "src/creatures/CreatureMaterial.h"

namespace reef {

class SkinnedBody : public engine::Component {
public:
    std::shared_ptr<CreatureMaterial> sharedMaterial;

    // Keeps the material and draws the part with it from now on.
    void SetMaterial(std::shared_ptr<CreatureMaterial> material);

private:
    void ApplyToRenderer();
};

}  // namespace reef
