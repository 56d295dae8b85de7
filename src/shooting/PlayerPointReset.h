#pragma once
// Puts the player on the stage's stand point once per scene load: the scene
// camera takes the stand's place and rotation, the game manager remembers the
// point, and the wave manager on the same object spawns the stage's creatures.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "src/game/IStandPoint.h"

namespace reef {

class GameManager;

class PlayerPointReset : public engine::Component, public IStandPoint {
public:
    static inline engine::Ref<PlayerPointReset> _instance;
    static PlayerPointReset* instance() { return _instance.get(); }

    engine::Ref<engine::Transform> pointTran;  // not read
    // One stand per stand point of the scene; a stage row's pointIndex counts from 1.
    std::vector<engine::Ref<engine::Transform>> transforms;
    glm::vec3 M_ExitPoint{0.0f};
    bool hasin = false;

    // The stand for a 1-based index; an index outside the list is logged and
    // the first stand used. Null only when the scene has no stands.
    engine::Transform* StandFor(int pointIndex) const;

    // --- IStandPoint ---
    glm::vec3 ExitPoint() const override { return M_ExitPoint; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PlayerPointReset>& type);

private:
    // The pointIndex of the stage being played; 1 when the stage is unknown.
    int CurrentPointIndex(GameManager* gm) const;
};

}  // namespace reef
