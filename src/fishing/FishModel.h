#pragma once
// The built body of a fish: its skinned parts in breadth-first order, its
// animator and the one material all parts share.

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "src/creatures/SkinnedBody.h"

namespace reef {

class FishModel : public engine::Component {
public:
    std::vector<engine::Ref<SkinnedBody>> randerlist;
    engine::Ref<engine::Animator> anm;

    const std::shared_ptr<CreatureMaterial>& mat() const { return Mat; }
    // Stores the material and puts it on every part in randerlist.
    void SetMat(std::shared_ptr<CreatureMaterial> material);
    // The first part; null when the body has none.
    SkinnedBody* rander() const;

    // Every SkinnedBody under `root` (itself included), breadth-first.
    void CollectRenderers(engine::GameObject* root);

private:
    std::shared_ptr<CreatureMaterial> Mat;
};

}  // namespace reef
