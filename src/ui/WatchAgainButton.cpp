#include "src/ui/WatchAgainButton.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/WindowDriver.h"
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
    return env != nullptr && !env->headless && recorder != nullptr && !recorder->lastKept().empty() &&
           !recorder->outcome().has_value() && !recorder->expecting();
}

bool WatchAgainButton::WatchAgain() {
    ReplayRecorder* recorder = ReplayRecorder::Find(world());
    const auto* env = world().FindService<engine::Environment>();
    if (recorder == nullptr || recorder->lastKept().empty() || env == nullptr) {
        engine::log::Warning("watch again: no replay of this battle was kept");
        return false;
    }
    const engine::Screen& screen = world().screen();
    const std::vector<std::string> arguments = {
        "--replay", recorder->lastKept().string(),
        "--assets", env->paths.assets.string(),
        "--size",   std::to_string(screen.width) + "x" + std::to_string(screen.height)};
    if (!engine::StartOwnCopy(arguments)) {
        return false;
    }
    engine::log::Info("watch again: {} plays in a window of its own", recorder->lastKept().string());
    return true;
}

}  // namespace reef
