#pragma once
// Back home after a battle, one of these per fish caught: its picture from a
// render station and its value. Closing the last one lets the caught fish
// fall into the bowl.

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class FishBowl;

class ShowNewFishPanel : public UIBase {
public:
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::RawImage> showimg;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Text> fishname;
    engine::Ref<FishBowl> bowl;

    void closethis();

    void Awake() override;
    void OnEnter() override;
    void OnExitend() override;

    static void Reflect(engine::TypeBuilder<ShowNewFishPanel>& type);
};

}  // namespace reef
