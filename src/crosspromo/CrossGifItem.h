#pragma once
// One icon of the promotion widget's strip (template "Cross/GifItem"): a
// button showing a promoted game's animated icon, with a selection marker.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/crosspromo/CrossPackageNeed.h"

namespace reef {

class CrossGifItem : public engine::Component {
public:
    // Seconds of wall time each frame stays up; the last one stays twice as long.
    static constexpr double kFrameSeconds = 0.1;

    engine::Ref<engine::Button> btn_Click;
    engine::Ref<engine::RawImage> Icon;
    engine::Ref<engine::GameObject> Select;
    CrossPackageNeed crossPackageNeed;

    // Keeps the game and makes the button usable.
    void GifInit(const CrossPackageNeed& entry);
    engine::Button* MyButton() const { return btn_Click.get(); }
    engine::RawImage* MyIcon() const { return Icon.get(); }
    engine::GameObject* MySelect() const { return Select.get(); }

    // Shows `frames` one after the other for ever, once there are any. The
    // frames belong to the widget, which outlives its icons.
    void Animate(const std::vector<std::shared_ptr<engine::UiImage>>* frames);
    // Frames shown since Animate (tests watch the icon move).
    uint64_t framesShown() const { return framesShown_; }

    static void Reflect(engine::TypeBuilder<CrossGifItem>& type);

private:
    engine::Routine PlayFrames(const std::vector<std::shared_ptr<engine::UiImage>>* frames);
    engine::RoutineHandle animation_;
    uint64_t framesShown_ = 0;
};

}  // namespace reef
