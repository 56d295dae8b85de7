#pragma once
// Tracks whether a finger is pressing the play area: a press that starts over
// the interface (a button) does not count. The weapon reads `istouch` every
// frame to decide whether to aim.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class GUNController : public engine::Component {
public:
    // The live controller of the scene; empty once it is gone.
    static inline engine::Ref<GUNController> Instance;

    engine::Ref<engine::GameObject> battlePanel;  // not read
    bool istouch = false;

    // For interface events: a press that should (or should not) count as on the play area.
    void touchnull() { istouch = true; }
    void getout() { istouch = false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<GUNController>& type);
};

}  // namespace reef
