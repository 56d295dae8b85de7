#include "src/crosspromo/CrossPromoTrigger.h"

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "src/core/EventCenter.h"
#include "src/crosspromo/CrossDownManager.h"
#include "src/ports/Ports.h"

namespace reef {

void CrossPromoTrigger::Awake() {
    const double minutes =
        world().Service<engine::Environment>().settings.GetDouble("crossPromoShowMinutes", 5);
    intervalSeconds_ = minutes > 0 ? minutes * 60 : 0;
}

void CrossPromoTrigger::OnEnable() {
    EventCenter::AddListener(EventTypeEnum::WonStageLeft,
                             CallBack<>(this, &CrossPromoTrigger::OnWonStageLeft));
}

void CrossPromoTrigger::OnDisable() {
    if (EventCenter::HasListeners(EventTypeEnum::WonStageLeft)) {
        EventCenter::RemoveListener(EventTypeEnum::WonStageLeft,
                                    CallBack<>(this, &CrossPromoTrigger::OnWonStageLeft));
    }
}

void CrossPromoTrigger::Update() {
    // Keeps the probe on the live game manager, which each stage scene replaces.
    probe_.Read(world());
}

void CrossPromoTrigger::OnWonStageLeft() {
    if (pending_) {
        return;
    }
    CrossDownManager* manager = CrossDownManager::Instance();
    const double now = time().unscaledTime;
    const bool rested = lastShownAt_ < 0 || now - lastShownAt_ >= intervalSeconds_;
    if (manager != nullptr && manager->active() && manager->AllUnpacked() && rested) {
        pending_ = true;
        StartCoroutine(OpenSoon());
    }
}

engine::Routine CrossPromoTrigger::OpenSoon() {
    co_await engine::WaitForSecondsRealtime(kDelaySeconds);
    // A question on the menu (the rating, a new gun) is answered first: the widget would lie
    // over it and take the taps meant for it.
    engine::World* w = &world();
    co_await engine::WaitUntil([this, w] {
        const GameState now = probe_.Read(*w);
        return (now != GameState::Menu && now != GameState::None) || !Port<IMainMenu>(*w).AwaitingAnswer();
    });
    pending_ = false;
    // A player who went straight into the next stage is not interrupted.
    const GameState state = probe_.Read(world());
    if (state != GameState::Menu && state != GameState::None) {
        co_return;
    }
    CrossDownManager* manager = CrossDownManager::Instance();
    if (manager != nullptr && manager->ShowPrefab(CrossCampaign::interstitial) != nullptr) {
        lastShownAt_ = time().unscaledTime;
        ++shown_;
    }
}

}  // namespace reef
