#include "src/ui/DangerLabel.h"

#include "engine/ui/Text.h"
#include "src/data/DataManager.h"

namespace reef {

void ShowDanger(engine::Text& label, int hitnum) {
    if (hitnum > 50) {
        label.SetText(DataManager::Instance()->GetLocalName("高危险！"));
        label.color = {1.0f, 0.1f, 0.0f, 1.0f};
    } else if (hitnum > 0) {
        label.SetText(DataManager::Instance()->GetLocalName("低危险"));
        label.color = {1.0f, 0.5f, 0.1f, 1.0f};
    } else if (hitnum == 0) {
        label.SetText(DataManager::Instance()->GetLocalName("无危险"));
        label.color = {0.0f, 1.0f, 0.0f, 1.0f};
    } else {
        label.SetText("");
    }
}

}  // namespace reef
