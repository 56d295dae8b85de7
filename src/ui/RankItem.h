#pragma once
// One row of the world ranking: flag, name, place, stars, and (on the player's
// own row) the badge and the number of places gained. The rivals are made up
// from the row's position alone: a fresh name and flag each time it is filled.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace reef {

class RankItem : public engine::Component {
public:
    static constexpr size_t kNameCount = 846;

    engine::Ref<engine::Image> image_Country;
    engine::Ref<engine::Text> text_Name;
    engine::Ref<engine::Text> text_Rank;
    engine::Ref<engine::GameObject> image_Rank;  // shown while places are being gained
    engine::Ref<engine::Text> text_Up;
    engine::Ref<engine::Text> text_Star;

    // The rivals' names.
    static const std::array<std::string_view, kNameCount>& array_Name();

    void Init() {}
    // Fills the row `itemIndex` places above the bottom of a ranking of `totalRank`, with a
    // flag drawn from `flags` (sprite names; none shown when empty).
    void SetItemData(int64_t itemIndex, int totalRank, const std::vector<std::string>& flags);
    // The player's own row.
    void ShowPlayer(const std::string& name, const std::string& flag, int stars, int place);
    void ShowPlace(int place);

    static void Reflect(engine::TypeBuilder<RankItem>& t);
};

}  // namespace reef
