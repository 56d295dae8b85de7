#pragma once
// The species introduction: one panel per species a stage brings in, with the
// species' name, value and description beside its body turning on the
// showcase. Closing it brings up the next species until the list is done.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class ShowEnemyPanel : public UIBase {
public:
    // Species ids to present, in order, and the one shown now.
    static inline std::vector<int> enemycount;
    static inline int index = 0;

    // The ids of the creature rows that stage `level` is the first to bring in:
    // those whose atk lies above the previous stage's atkMax and at most at
    // this stage's. Empty for a stage with no row and for the first stage row
    // (there is nothing before it to compare with).
    static std::vector<int> NewSpeciesOf(int level);
    // Starts the introduction of `ids` (nothing for an empty list).
    static void Present(std::vector<int> ids);

    // "<English>\<Chinese>" shows the part in the player's language (the last part for Chinese,
    // the first for any other); a name without a backslash is shown whole.
    static std::string DisplayName(const std::string& rowName);

    // --- set in the template ---
    engine::Ref<engine::Button> close_;
    engine::Ref<engine::Button> bg;
    engine::Ref<engine::Text> fishname;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Text> careful;
    engine::Ref<engine::RawImage> modelImage;  // shows the showcase's render texture

    void Awake() override;
    void OnEnter() override;
    void close();

    static void Reflect(engine::TypeBuilder<ShowEnemyPanel>& type);

private:
    bool closing_ = false;
};

}  // namespace reef
