#include "src/crosspromo/CrossPromoTrigger.h"

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "src/crosspromo/CrossDownManager.h"

namespace reef {

void CrossPromoTrigger::Awake() {
    const double minutes =
        world().Service<engine::Environment>().settings.GetDouble("crossPromoShowMinutes", 5);
    intervalSeconds_ = minutes > 0 ? minutes * 60 : 0;
}

void CrossPromoTrigger::Update() {
    const GameState state = probe_.Read(world());
    const bool sameManager = probe_.manager() == lastManager_;
    // The results panel sets Success; collecting the reward goes back to Menu.
    if (sameManager && last_ == GameState::Success && state == GameState::Menu && !pending_) {
        CrossDownManager* manager = CrossDownManager::Instance();
        const double now = time().unscaledTime;
        const bool rested = lastShownAt_ < 0 || now - lastShownAt_ >= intervalSeconds_;
        if (manager != nullptr && manager->active() && manager->AllUnpacked() && rested) {
            pending_ = true;
            StartCoroutine(OpenSoon());
        }
    }
    last_ = state;
    lastManager_ = probe_.manager();
}

engine::Routine CrossPromoTrigger::OpenSoon() {
    co_await engine::WaitForSecondsRealtime(kDelaySeconds);
    pending_ = false;
    // A player who went straight into the next stage is not interrupted.
    if (probe_.Read(world()) != GameState::Menu) {
        co_return;
    }
    CrossDownManager* manager = CrossDownManager::Instance();
    if (manager != nullptr && manager->ShowPrefab(CrossCampaign::interstitial) != nullptr) {
        lastShownAt_ = time().unscaledTime;
        ++shown_;
    }
}

}  // namespace reef
