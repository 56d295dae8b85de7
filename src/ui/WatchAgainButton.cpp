#include "src/ui/WatchAgainButton.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/OwnCopy.h"
#include "engine/ui/Button.h"
#include "src/replay/ReplayRecorder.h"

namespace reef {

void WatchAgainButton::Awake() {
    if (engine::Button* b = button.get()) {
        engine::Ref<WatchAgainButton> self(this);
        b->onClick.AddListener([self] {
            if (WatchAgainButton* w = self.get()) {
                w->WatchAgain();
            }
        });
        b->gameObject()->SetActive(false);
    }
}

void WatchAgainButton::Update() {
    engine::Button* b = button.get();
    const bool offered = Offered();
    if (b != nullptr && b->gameObject()->activeSelf() != offered) {
        b->gameObject()->SetActive(offered);
    }
}

bool WatchAgainButton::Offered() {
    const auto* env = world().FindService<engine::Environment>();
    ReplayRecorder* recorder = ReplayRecorder::Find(world());
    // Not while a battle runs (the revive question is no end), nor on a replay's own results.
    return env != nullptr && !env->headless && recorder != nullptr && !recorder->lastKept().empty() &&
           !recorder->busy() && !recorder->outcome().has_value() && !recorder->expecting();
}

bool WatchAgainButton::WatchAgain() {
    ReplayRecorder* recorder = ReplayRecorder::Find(world());
    const auto* env = world().FindService<engine::Environment>();
    if (recorder == nullptr || recorder->lastKept().empty() || env == nullptr) {
        engine::log::Warning("watch again: no replay of this battle was kept");
        return false;
    }
    const engine::Screen& screen = world().screen();
    std::vector<std::string> arguments = {
        "--replay", recorder->lastKept().string(),
        "--assets", env->paths.assets.string(),
        "--size",   std::to_string(screen.width) + "x" + std::to_string(screen.height)};
    if (env->settings.GetBool("window.fullscreen", false)) {
        // The replay's own data folder has no settings of the player's: it is told.
        arguments.insert(arguments.end(), {"--set", "window.fullscreen=true"});
    }
    // In this window's place: the game here holds still until the replay's window closes.
    if (!world().Service<engine::OwnCopy>().Start(arguments)) {
        return false;
    }
    engine::log::Info("watch again: {} plays in place of this window", recorder->lastKept().string());
    return true;
}

}  // namespace reef
