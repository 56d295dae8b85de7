/*
 * Picks the stand for the current stage and sets up the player there the first time the component
 * is enabled. The stage number leads to a stage row, the row to a 1-based stand index, and the
 * index to a transform; a failed lookup logs an error and falls back to the first stand. The
 * chosen stand then goes to the camera, the game manager and the wave manager in turn.
 */
#include "src/shooting/PlayerPointReset.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"

namespace reef {

void PlayerPointReset::Awake() {
    _instance = this;
}

void PlayerPointReset::OnDestroy() {
    if (_instance.get() == this) {
        _instance.reset();
    }
}

engine::Transform* PlayerPointReset::StandFor(int pointIndex) const {
    if (transforms.empty()) {
        return nullptr;
    }
    // The lower bound is tested first, so a negative index never reaches the cast to size_t. With
    // three stands, index 2 reads entry 1; index 5, or an entry whose handle is empty, takes the
    // fallback.
    if (pointIndex < 1 || static_cast<size_t>(pointIndex) > transforms.size() ||
        !transforms[static_cast<size_t>(pointIndex - 1)]) {
        engine::log::Error(
            "PlayerPointReset on {}: pointIndex {} names no stand of the {} set; using the first", path(),
            pointIndex, transforms.size());
        // The fallback is the first entry that still has a transform, so the result is null if all
        // of them are empty.
        for (const auto& stand : transforms) {
            if (stand) {
                return stand.get();
            }
        }
        return nullptr;
    }
    return transforms[static_cast<size_t>(pointIndex - 1)].get();
}

int PlayerPointReset::CurrentPointIndex(GameManager* gm) const {
    // The scene's manager may not have taken over the carried stage yet while the scene loads.
    int level = gm != nullptr ? gm->nowLevel : 0;
    // Stage 0 stands for not set yet, and the carried stage is used in its place.
    if (level == 0) {
        level = GameManager::CarriedLevel();
    }
    try {
        if (const MySceneData* row = MyData::GetSceneDataByID(level)) {
            return row->pointIndex;
        }
        engine::log::Error("PlayerPointReset on {}: stage {} has no row; using the first stand", path(),
                           level);
    } catch (const std::exception& e) {
        engine::log::Error("PlayerPointReset on {}: stage {} cannot be looked up ({}); using the first stand",
                           path(), level, e.what());
    }
    return 1;
}

void PlayerPointReset::OnEnable() {
    if (hasin) {
        return;
    }
    // Set before the work, so that enabling the object again neither moves the player back nor
    // starts the waves twice. A failure below is not retried either.
    hasin = true;
    GameManager* gm = world().FindObjectOfType<GameManager>(true);
    engine::Transform* stand = StandFor(CurrentPointIndex(gm));
    if (stand == nullptr) {
        engine::log::Error("PlayerPointReset on {}: the scene has no stand transforms; the player stays put",
                           path());
        return;
    }
    M_ExitPoint = stand->position();
    // Without a game manager the camera and its point are left alone, but the waves still start at
    // the stand.
    if (gm != nullptr) {
        if (engine::Camera* sceneCamera = gm->sceneCamera.get()) {
            sceneCamera->transform()->SetRotation(stand->rotation());
        }
        gm->ResetPoint(stand->position());
    }
    if (WaveManager* waves = gameObject()->GetComponent<WaveManager>()) {
        waves->M_Start(stand);
    }
}

void PlayerPointReset::Reflect(engine::TypeBuilder<PlayerPointReset>& type) {
    type.Field("pointTran", &PlayerPointReset::pointTran)
        .Field("transforms", &PlayerPointReset::transforms)
        .Field("M_ExitPoint", &PlayerPointReset::M_ExitPoint)
        .Field("hasin", &PlayerPointReset::hasin);
}

}  // namespace reef
