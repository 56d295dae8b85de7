#include "src/ui/ShowEnemyModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "src/data/MyData.h"
#include "src/fishing/FishManager.h"

namespace reef {

namespace {

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform()->children()) {
        SetLayerRecursively(*child->gameObject(), layer);
    }
}

// Room left around the body, as a share of the view.
constexpr float kFrameMargin = 1.25f;

}  // namespace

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
    gameObject()->SetActive(false);
}

void ShowEnemyModel::OnDestroy() {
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
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    bool any = false;
    for (engine::MeshFilter* filter : body->GetComponentsInChildren<engine::MeshFilter>(true)) {
        engine::MeshPtr mesh = filter->mesh();
        if (!mesh || mesh->vertices.empty()) {
            continue;
        }
        const engine::Bounds b = mesh->bounds();
        const glm::mat4 toWorld = filter->transform()->localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{(corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                  (corner & 4) ? b.max.z : b.min.z};
            const glm::vec3 p = glm::vec3(toWorld * glm::vec4(local, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            any = true;
        }
    }
    if (!any) {
        return;
    }
    engine::Transform* eye = camera->transform();
    if (!cameraHomeKnown_) {
        cameraHome_ = eye->position();
        cameraHomeKnown_ = true;
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
    const float halfFov = glm::radians(std::max(camera->fieldOfView, 1.0f)) * 0.5f;
    const float halfWide = std::atan(std::tan(halfFov) * std::max(camera->aspect(), 0.1f));
    const float distance = radius * kFrameMargin / std::sin(std::min(halfFov, halfWide));
    // Never nearer than the template placed it: small fish stay small on the stage.
    const glm::vec3 forward = eye->forward();
    const float homeDistance = glm::dot(centre - cameraHome_, forward);
    eye->SetPosition(centre - forward * std::max(distance, homeDistance));
}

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
