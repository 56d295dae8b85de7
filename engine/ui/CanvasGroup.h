#pragma once
// Fades and locks a whole subtree: alpha multiplies down nested groups;
// blocksRaycasts false lets touches pass through; interactable false disables
// every selectable below.

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts a fresh group: the parents' alpha and locks stop here.
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace engine
