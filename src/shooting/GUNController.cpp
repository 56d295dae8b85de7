#include "src/shooting/GUNController.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace reef {

void GUNController::Awake() {
    Instance = this;
}

void GUNController::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void GUNController::Update() {
    const engine::Input& input = world().input();
    const bool began = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Began;
    const bool ended = input.touchCount() > 0 && input.GetTouch(0).phase == engine::PointerPhase::Ended;
    if (input.GetMouseButtonDown(0) || began) {
        // No interface in the world (headless tests) means nothing covers the play area.
        engine::UiSystem* ui = world().FindService<engine::UiSystem>();
        if (ui == nullptr || !ui->IsPointerOverGameObject()) {
            istouch = true;
        }
    }
    if (input.GetMouseButtonUp(0) || ended) {
        istouch = false;
    }
}

void GUNController::Reflect(engine::TypeBuilder<GUNController>& type) {
    type.Field("battlePanel", &GUNController::battlePanel).Field("istouch", &GUNController::istouch);
}

}  // namespace reef
