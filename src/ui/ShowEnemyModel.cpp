/*
 * Keeps a single live showcase and swaps the creature model on its stage. A caller obtains the
 * showcase, activates it, asks for a species and then reads the name of the camera's render
 * texture. Changing the species retires the old body, builds a new one and refits the camera from
 * a remembered starting position. Waking and closing both leave the stage inactive, so it must be
 * activated for each showing.
 */
#include "src/ui/ShowEnemyModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "src/data/MyData.h"
#include "src/fishing/FishManager.h"
#include "src/ui/ModelStage.h"

namespace reef {

// Reuses the live showcase if there is one, so the template is loaded and instantiated only when
// none exists. Callers must be ready for null.
ShowEnemyModel* ShowEnemyModel::Ensure(engine::World& world) {
    if (ShowEnemyModel* live = Instance()) {
        return live;
    }
    engine::GameObject* prefab =
        world.resources() != nullptr ? world.resources()->LoadPrefab(kTemplatePath) : nullptr;
    if (prefab == nullptr) {
        engine::log::Error("showcase template {} does not exist; the species introduction shows no model",
                           kTemplatePath);
        return nullptr;
    }
    engine::GameObject* made = world.Instantiate(prefab);
    ShowEnemyModel* showcase = made != nullptr ? made->GetComponent<ShowEnemyModel>() : nullptr;
    if (showcase == nullptr) {
        engine::log::Error("showcase template {} has no ShowEnemyModel", kTemplatePath);
        return nullptr;
    }
    return showcase;
}

void ShowEnemyModel::Awake() {
    instance = this;
    if (!showCamera.alive()) {
        showCamera = gameObject()->GetComponentInChildren<engine::Camera>(true);
    }
    // The stage stays inactive until a caller has something to show.
    gameObject()->SetActive(false);
}

void ShowEnemyModel::OnDestroy() {
    // Clears the shared reference only if it still points here, so destroying an older showcase
    // does not drop a newer one.
    if (instance.get() == this) {
        instance.reset();
    }
}

std::string ShowEnemyModel::textureName() const {
    engine::Camera* camera = showCamera.get();
    return camera != nullptr ? camera->targetTexture : std::string();
}

void ShowEnemyModel::changemodel(int id) {
    if (engine::GameObject* old = fishmode.get()) {
        world().Destroy(old);
        // Out of the way at once: the destroy waits for the end of the frame.
        old->SetActive(false);
    }
    // Emptied before the table lookup, so an unknown id leaves no reference to the body being
    // destroyed.
    fishmode.reset();
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    if (row == nullptr) {
        engine::log::Error("showcase: the creature table has no creature with id {}; no model is shown", id);
        return;
    }
    engine::GameObject* body = world().CreateGameObject("fishmode", transform());
    body->transform()->SetLocalPosition(kBodyPosition);
    body->transform()->SetEulerAngles(kBodyRotation);
    body->transform()->SetLocalScale(glm::vec3(1.0f));
    body->AddComponent<engine::Animator>();
    fishmode = body;
    // The creature is added under the body first, then the layer is set on the whole hierarchy,
    // and framing comes last. Setting the layer earlier would miss children added afterwards, and
    // framing earlier would have no model to fit.
    FishManager::Instance()->addfish(*row, body->transform(), anmController);
    SetLayerRecursively(*body, kShowcaseLayer);
    FrameBody();
}

void ShowEnemyModel::FrameBody() {
    engine::Camera* camera = showCamera.get();
    engine::GameObject* body = fishmode.get();
    if (camera == nullptr || body == nullptr) {
        return;
    }
    // Framing moves the camera, so its position is saved once, before the first move. Each later
    // body is framed from that same point; otherwise a large creature would leave the camera
    // further back for the next one.
    if (!cameraHomeKnown_) {
        cameraHome_ = camera->transform()->position();
        cameraHomeKnown_ = true;
    }
    FrameModel(*camera, *body, cameraHome_);
}

// The body needs no hiding of its own here, because the whole stage is deactivated in the same
// call.
void ShowEnemyModel::close() {
    if (engine::GameObject* body = fishmode.get()) {
        world().Destroy(body);
    }
    fishmode.reset();
    gameObject()->SetActive(false);
}

void ShowEnemyModel::Reflect(engine::TypeBuilder<ShowEnemyModel>& type) {
    type.Field("anmController", &ShowEnemyModel::anmController)
        .Field("showCamera", &ShowEnemyModel::showCamera)
        .Field("fishmode", &ShowEnemyModel::fishmode);
}

}  // namespace reef
