#pragma once
// The sell screen (BowlController): one row per species kept in the bowl,
// each selling its oldest fish for the species' value.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class FishBowlManagerBody;

class FishBowlManager : public UIBase {
public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> bg;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> fishobj;  // row template
    // Shown while no fish is kept.
    engine::Ref<engine::GameObject> emptyhint;
    std::vector<engine::Ref<FishBowlManagerBody>> bodylist;

    void closethis();
    // A row whose last fish was sold goes.
    void RemoveRow(FishBowlManagerBody* row);
    void RefreshTitle();

    void Awake() override;
    void OnEnter() override;

    static void Reflect(engine::TypeBuilder<FishBowlManager>& type);

private:
    void ClearRows();
};

}  // namespace reef
