#pragma once
// The showcase of the species introduction: a small stage of its own, far from
// the sea, whose camera sees only the showcase layer and draws into a render
// texture that the introduction panel shows. One species body at a time.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace reef {

class ShowEnemyModel : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Prefabs/ShowEnemyModel";
    // The layer only the showcase camera draws.
    static constexpr int kShowcaseLayer = 14;
    static constexpr glm::vec3 kBodyPosition{0.0f, 0.619f, -1.717f};
    static constexpr glm::vec3 kBodyRotation{0.0f, -90.0f, 0.0f};

    // The live showcase; null when none is.
    static ShowEnemyModel* Instance() { return instance.get(); }
    // The live showcase, else one made from kTemplatePath; null (logged) when that fails.
    static ShowEnemyModel* Ensure(engine::World& world);

    // Controller the showcase body runs.
    std::string anmController = "Animators/SeaCreature";
    // The showcase's camera; its first camera when not set.
    engine::Ref<engine::Camera> showCamera;
    // The body shown now, or empty.
    engine::Ref<engine::GameObject> fishmode;

    // Shows species `id` instead of the current body; an id with no table row shows nothing.
    void changemodel(int id);
    void close();
    // The render texture the camera draws into ("" when it has no camera).
    std::string textureName() const;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ShowEnemyModel>& type);

private:
    static inline engine::Ref<ShowEnemyModel> instance;
    // Moves the camera back along its view until the whole body fits.
    void FrameBody();
    glm::vec3 cameraHome_{0.0f};
    bool cameraHomeKnown_ = false;
};

}  // namespace reef
