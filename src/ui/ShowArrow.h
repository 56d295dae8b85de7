#pragma once
// The special-bullet refill panel: shows the bullet of one stock slot and
// grants three more of it for a watched rewarded ad. The battle screen's
// empty special-bullet buttons open it, and the stage screen's counters
// through the menu controller (the port IBulletRefill).

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/adtype.h"
#include "src/ui/UIBase.h"

namespace reef {

class ShowArrow : public UIBase {
public:
    // Bullets granted per watched ad.
    static constexpr int kRefill = 3;

    // The stock slot the panel is about (0 capture, 1 bait, 2 blast), set by
    // the opener before the push; it stays as the last opener left it.
    static inline int id = 0;

    engine::Ref<engine::Button> adbut;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> bg;
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<engine::Text> arrowname;
    engine::Ref<engine::Text> talkname;
    // Per stock slot: the bullet's picture and the text ids of its name and sentence.
    std::vector<std::string> SpriteList;
    std::vector<std::string> NameIdList;
    std::vector<std::string> TalkIdList;
    // Per stock slot: the rewarded-ad placement.
    std::vector<adtype> typelist;

    // Sets `id` and pushes the panel.
    static void Open(int slot);

    void adplay();
    void adcallbake();
    void closethis();

    void Awake() override;
    void OnEnter() override;

    static void Reflect(engine::TypeBuilder<ShowArrow>& type);

private:
    // Entry `id` of one of the per-slot lists, or null (logged once per list) when the list is short.
    template <typename T>
    const T* Entry(const std::vector<T>& list, const char* listName);
};

}  // namespace reef
