#pragma once
// Scenery: keeps a drifting bank of clouds inside a box above the stage,
// filling it at start and adding one cloud every `spawn_interval` seconds.

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace reef {

class cloud_behav : public engine::Component {
public:
    engine::Ref<engine::GameObject> cloud_1, cloud_2, cloud_3;
    // The box the clouds live in, in local units of this object.
    float clusterx = 0, clustery = 0, clusterz = 0;
    int cloud_count_max = 10;
    int cloud_count_cur = 0;
    // Seconds of scaled time between two clouds added while running.
    float spawn_interval = 3;
    bool spawn = true;

    // Spawns one cloud; `initial` scatters it along x, otherwise it enters at x = 10.
    void SpawnCloud(bool initial);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<cloud_behav>& type);

private:
    engine::Routine SpawnAgain();
    engine::Random random_;
    bool filled_ = false;
};

}  // namespace reef
