#pragma once
// The bowl's own water while its scene is shown: put before the scene's
// RenderSettings on the same object, it keeps the look the stage had and
// gives it back when the bowl is hidden (the stage's settings apply only
// when its scene loads, so nothing else would bring them back).

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSettings.h"

namespace reef {

class BowlWater : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<BowlWater>&) {}

private:
    engine::RenderSettings kept_;
    bool keeping_ = false;
};

}  // namespace reef
