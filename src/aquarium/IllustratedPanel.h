#pragma once
// The collection: a page for every species of the table, named with its
// value and income once collected, else shown as "????" with a dark
// silhouette of its body. Opened by the menu's collection buttons.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/aquarium/SpeciesPages.h"

namespace reef {

class IllustratedPanel : public SpeciesPages {
public:
    // The colour an uncollected species' body is drawn in, and the brightness its material records.
    static constexpr glm::vec4 kSilhouette{0.04f, 0.08f, 0.13f, 1.0f};
    static constexpr float kDarkBrightness = -5.0f;

    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> leftbut;
    engine::Ref<engine::Button> rightbut;
    engine::Ref<engine::Text> Text_Name;
    engine::Ref<engine::Text> Text_Money;
    engine::Ref<engine::Text> Text_Addmoney;
    // Shown on a collected species' page.
    engine::Ref<engine::GameObject> ownedBadge;
    // "collected / species" of the whole table.
    engine::Ref<engine::Text> progress;
    bool hasthis = false;

    void ShowSpecies(int id) override;
    void closethis();

    void Awake() override;
    void OnEnter() override;
    void OnExitend() override;

    static void Reflect(engine::TypeBuilder<IllustratedPanel>& type);
};

}  // namespace reef
