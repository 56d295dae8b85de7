#pragma once
// Keeps its object's root alive over scene loads: the menu canvas and the
// menu's managers stay while stage scenes are swapped in behind them.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace reef {

class KeepOnLoad : public engine::Component {
public:
    void Awake() override { world().DontDestroyOnLoad(gameObject()); }
    static void Reflect(engine::TypeBuilder<KeepOnLoad>&) {}
};

}  // namespace reef
