#pragma once
// One cloud of a cloud_behav bank: drifts through the box and removes itself
// (giving its place back) once it has left it.

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class cloud_behav;

class cloud_self : public engine::Component {
public:
    // Units per frame along x; z moves by speed × frame time.
    float speed = 0.1f;

    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<cloud_self>& type);

private:
    engine::Random random_;
    engine::Ref<cloud_behav> bank_;
    bool started_ = false;
    bool gone_ = false;
};

}  // namespace reef
