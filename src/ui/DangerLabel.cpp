#include "src/ui/DangerLabel.h"

#include "engine/ui/Text.h"

namespace reef {

void ShowDanger(engine::Text& label, int hitnum) {
    if (hitnum > 50) {
        label.SetText("高危险！");
        label.color = {1.0f, 0.1f, 0.0f, 1.0f};
    } else if (hitnum > 0) {
        label.SetText("低危险");
        label.color = {1.0f, 0.5f, 0.1f, 1.0f};
    } else if (hitnum == 0) {
        label.SetText("无危险");
        label.color = {0.0f, 1.0f, 0.0f, 1.0f};
    } else {
        label.SetText("");
    }
}

}  // namespace reef
