/*
 * Maps a danger number to a localised word and a palette colour of level 2, 1 or 0.
 */
#include "src/ui/DangerLabel.h"

#include "engine/ui/Text.h"
#include "src/data/DataManager.h"
#include "src/ui/Palette.h"

namespace reef {

void ShowDanger(engine::Text& label, int hitnum) {
    // Tested from the top down: 51 is high, 50 and 1 are low.
    if (hitnum > 50) {
        label.SetText(DataManager::Instance()->GetLocalName("高危险！"));
        label.color = palette::DangerWord(label.world(), 2);
    } else if (hitnum > 0) {
        label.SetText(DataManager::Instance()->GetLocalName("低危险"));
        label.color = palette::DangerWord(label.world(), 1);
    } else if (hitnum == 0) {
        label.SetText(DataManager::Instance()->GetLocalName("无危险"));
        label.color = palette::DangerWord(label.world(), 0);
    } else {
        // Only the text is emptied; the colour keeps its last value.
        label.SetText("");
    }
}

}  // namespace reef
