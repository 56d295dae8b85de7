#pragma once
// Switches its object off once `lasttime` seconds of scaled time have run out
// (a "+300" that shows for a moment); set again, it counts again.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class closetime : public engine::Component {
public:
    float lasttime = 1.5f;

    void OnEnable() override { left_ = lasttime; }
    void Update() override;

    static void Reflect(engine::TypeBuilder<closetime>& t) { t.Field("lasttime", &closetime::lasttime); }

private:
    float left_ = 0;
};

}  // namespace reef
