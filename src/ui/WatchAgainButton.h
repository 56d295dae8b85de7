#pragma once
// "Watch again" on the results panel: plays the stage just played again from
// its replay, bullet camera and all, in the game's own copy that takes the
// window's place until it ends (a replay runs in a data folder of its own, so
// the player's progress and this game's state are never touched; the results
// wait as they were). Shown only in a window, once a replay of the battle has
// been kept, and never on the results of a replay itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace reef {

class WatchAgainButton : public engine::Component {
public:
    // The button it shows and hides (a child: this object stays active to decide).
    engine::Ref<engine::Button> button;

    void Awake() override;
    void Update() override;
    // Starts the replay; false (logged) when there is none or it cannot start.
    bool WatchAgain();

    static void Reflect(engine::TypeBuilder<WatchAgainButton>& t) {
        t.Field("button", &WatchAgainButton::button);
    }

private:
    bool Offered();
};

}  // namespace reef
