/*
 * Gathers the skinned parts of a body and gives them one shared material. SetMat reaches just the
 * parts already in the list, so CollectRenderers has to run first.
 */
#include "src/fishing/FishModel.h"

#include <deque>

#include "engine/core/GameObject.h"

namespace reef {

void FishModel::SetMat(std::shared_ptr<CreatureMaterial> material) {
    Mat = std::move(material);
    for (const auto& part : randerlist) {
        if (SkinnedBody* body = part.get()) {
            body->SetMaterial(Mat);
        }
    }
}

SkinnedBody* FishModel::rander() const {
    return randerlist.empty() ? nullptr : randerlist.front().get();
}

void FishModel::CollectRenderers(engine::GameObject* root) {
    randerlist.clear();
    // A queue instead of recursion gives level order: a root with children A and B and a
    // grandchild under A is visited root, A, B, grandchild.
    std::deque<engine::Transform*> work{root->transform()};
    while (!work.empty()) {
        engine::Transform* at = work.front();
        work.pop_front();
        if (auto* body = at->gameObject()->GetComponent<SkinnedBody>()) {
            randerlist.emplace_back(body);
        }
        for (engine::Transform* child : at->children()) {
            work.push_back(child);
        }
    }
}

}  // namespace reef
