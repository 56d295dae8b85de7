#pragma once
// The fallbacks of the ports that do more than nothing while no implementer
// is live. Made by Ports, one of each per world.

#include <cstdint>
#include <functional>

#include "engine/core/World.h"
#include "src/ports/IBulletRefill.h"
#include "src/ports/ICaptureBowl.h"
#include "src/ports/IGameManagerLink.h"
#include "src/ports/IStagePanel.h"

namespace reef {

// With no stage panel: reloads the active scene in the background; with no
// fade to wait for, `covered` runs at once and `uncovering` once the scene is in.
class SceneReloadStagePanel final : public IStagePanel {
public:
    explicit SceneReloadStagePanel(engine::World& world) : world_(world) {}
    void ReloadStageScene(std::function<void()> covered, std::function<void()> uncovering) override;

private:
    engine::World& world_;
};

// With no game manager: no stage and no pending request; the battle start
// time is kept so the event log can still time a battle.
class NoGameManager final : public IGameManagerLink {
public:
    void RewardADCallbake() override;
    int64_t ClickPlayTime() const override { return clickPlayTime_; }
    void SetClickPlayTime(int64_t unixSeconds) override { clickPlayTime_ = unixSeconds; }

private:
    int64_t clickPlayTime_ = 0;
};

// With no fish bowl: the capture is logged, the creature is not kept.
class LoggingCaptureBowl final : public ICaptureBowl {
public:
    void getfish_(int id, bool fromBattle) override;
};

// With no menu: the request is logged, nothing opens.
class LoggingBulletRefill final : public IBulletRefill {
public:
    void OpenRefill(int slot) override;
};

}  // namespace reef
