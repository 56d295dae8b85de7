/*
 * Fills one ranking row, either a rival's from its list index or the player's from given values.
 * Both go through ShowPlace for the place text, which can also be called alone to change just that
 * number. Each label or image is looked up first, so a row lacking one still gets the rest.
 */
#include "src/ui/RankItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/ui/RankScale.h"

namespace reef {

void RankItem::Reflect(engine::TypeBuilder<RankItem>& t) {
    t.Field("image_Country", &RankItem::image_Country)
        .Field("text_Name", &RankItem::text_Name)
        .Field("text_Rank", &RankItem::text_Rank)
        .Field("image_Rank", &RankItem::image_Rank)
        .Field("text_Up", &RankItem::text_Up)
        .Field("text_Star", &RankItem::text_Star);
}

void RankItem::ShowPlace(int place) {
    if (engine::Text* rank = text_Rank.get()) {
        // "NO." before the place, as on the home screen.
        rank->SetText("NO." + std::to_string(place));
    }
}

void RankItem::SetItemData(int64_t itemIndex, int totalRank, const std::vector<std::string>& flags) {
    // Index 0 is the last place: of 1000, index 0 shows NO.1000 and index 999 shows NO.1.
    ShowPlace(static_cast<int>(totalRank - itemIndex));
    if (engine::Text* star = text_Star.get()) {
        star->SetText(std::to_string(StarsOfRow(totalRank, itemIndex)));
    }
    engine::Random& random = world().random();
    if (engine::Image* flag = image_Country.get()) {
        if (flags.empty()) {
            flag->SetEnabled(false);
        } else {
            // Undoes the switch-off above when a row once filled without flags is filled again.
            flag->SetEnabled(true);
            flag->sprite = flags[static_cast<size_t>(random.Range(0, static_cast<int>(flags.size())))];
        }
    }
    if (engine::Text* name = text_Name.get()) {
        name->SetText(
            std::string(array_Name()[static_cast<size_t>(random.Range(0, static_cast<int>(kNameCount)))]));
    }
}

void RankItem::ShowPlayer(const std::string& name, const std::string& flag, int stars, int place) {
    if (engine::Text* n = text_Name.get()) {
        n->SetText(name);
    }
    if (engine::Image* f = image_Country.get()) {
        // An empty flag name hides the image instead of leaving it on without a sprite.
        f->SetEnabled(!flag.empty());
        f->sprite = flag;
    }
    if (engine::Text* s = text_Star.get()) {
        s->SetText(std::to_string(stars));
    }
    ShowPlace(place);
}

}  // namespace reef
