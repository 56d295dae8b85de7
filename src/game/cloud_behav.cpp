/*
 * Fills the cloud bank once on first enable, then tops it up on a timer. Update spends the spawn
 * flag on one attempt and SpawnAgain raises it again after the interval. The count is shared with
 * cloud_self, which lowers it when a cloud leaves the box, so a later attempt can refill the
 * place.
 */
#include "src/game/cloud_behav.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

void cloud_behav::Awake() {
    random_.InitState(static_cast<uint32_t>(std::fabs(world().time().realtimeSinceStartup() * 1000.0)));
}

void cloud_behav::OnEnable() {
    if (filled_) {
        return;
    }
    filled_ = true;
    while (cloud_count_cur < cloud_count_max) {
        const int before = cloud_count_cur;
        SpawnCloud(true);
        if (cloud_count_cur == before) {
            break;  // no template to make a cloud from
        }
    }
}

void cloud_behav::Update() {
    if (!spawn) {
        return;
    }
    // Cleared before the wait, so the frames in between spawn nothing. The timer restarts even
    // when the bank is full: at 10 of 10 this attempt adds nothing.
    spawn = false;
    StartCoroutine(SpawnAgain());
    SpawnCloud(false);
}

engine::Routine cloud_behav::SpawnAgain() {
    co_await engine::WaitForSeconds(spawn_interval);
    spawn = true;
}

void cloud_behav::SpawnCloud(bool initial) {
    if (cloud_count_cur >= cloud_count_max) {
        return;
    }
    engine::GameObject* templates[] = {cloud_1.get(), cloud_2.get(), cloud_3.get()};
    engine::GameObject* chosen = templates[random_.Range(0, 3)];
    // An empty slot leaves the count unchanged, which ends the loop in OnEnable.
    if (chosen == nullptr) {
        return;
    }
    engine::GameObject* cloud = world().Instantiate(chosen, transform(), true);
    // cloud_self removes clouds at x >= clusterx, so a newcomer at 10 stays only if clusterx is
    // larger.
    const float x = initial ? random_.Range(1.0f, clusterx) : 10.0f;
    cloud->transform()->SetLocalPosition(
        glm::vec3(x, random_.Range(1.0f, clustery), random_.Range(1.0f, clusterz)));
    ++cloud_count_cur;
}

void cloud_behav::Reflect(engine::TypeBuilder<cloud_behav>& type) {
    type.Field("cloud_1", &cloud_behav::cloud_1)
        .Field("cloud_2", &cloud_behav::cloud_2)
        .Field("cloud_3", &cloud_behav::cloud_3)
        .Field("clusterx", &cloud_behav::clusterx)
        .Field("clustery", &cloud_behav::clustery)
        .Field("clusterz", &cloud_behav::clusterz)
        .Field("cloud_count_max", &cloud_behav::cloud_count_max)
        .Field("spawn_interval", &cloud_behav::spawn_interval)
        .Field("spawn", &cloud_behav::spawn);
}

}  // namespace reef
