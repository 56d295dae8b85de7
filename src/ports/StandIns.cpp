/*
 * Answers requests that have no live object to serve them. Most calls only log, while a stage
 * reload starts a routine that loads the active scene again. `uncovering` is called after a failed
 * load and when no scene is active too, not only after a success.
 */
#include "src/ports/StandIns.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace reef {

namespace {

// The parameters are taken by value because the routine goes on after ReloadStageScene has
// returned; references would dangle by then.
engine::Routine RunWhenLoaded(std::shared_ptr<engine::AsyncOperation> load, std::string scene,
                              std::function<void()> uncovering) {
    // The raw pointer stays valid through the wait, since `load` in the routine's own frame holds
    // the operation.
    co_await engine::WaitUntil([op = load.get()] { return op->isDone; });
    if (!load->succeeded) {
        engine::log::Error("scene reload failed: scene '{}'", scene);
    }
    if (uncovering) {
        uncovering();
    }
}

}  // namespace

void SceneReloadStagePanel::ReloadStageScene(std::function<void()> covered,
                                             std::function<void()> uncovering) {
    if (covered) {
        covered();
    }
    const std::string scene = world_.scenes().activeSceneName();
    if (scene.empty()) {
        engine::log::Error("scene reload failed: no scene is loaded");
        if (uncovering) {
            uncovering();
        }
        return;
    }
    world_.routines().Start(
        RunWhenLoaded(world_.scenes().LoadSceneAsync(scene), scene, std::move(uncovering)));
}

void NoGameManager::RewardADCallbake() {
    engine::log::Warning("a rewarded ad closed while no game manager is live: there is no reward to grant");
}

void LoggingCaptureBowl::getfish_(int id, bool fromBattle) {
    engine::log::Info("capture: no fish bowl is live, species {} (battle {}) is not kept", id, fromBattle);
}

void LoggingBulletRefill::OpenRefill(int slot) {
    engine::log::Info("special bullets: no menu is live to open the refill panel for slot {}", slot);
}

}  // namespace reef
