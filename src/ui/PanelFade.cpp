/*
 * Runs a panel's fades through the alpha of its root canvas group. The caller keeps one tween
 * handle for both directions, and each fade kills what the handle holds before starting, so the
 * two don't fight over the alpha. Without a canvas group the panel switches on or off at once.
 */
#include "src/ui/PanelFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/UIBase.h"

namespace reef {

namespace {
engine::CanvasGroup* GroupOf(UIBase& panel) {
    auto* group = panel.gameObject()->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        engine::log::Warning("panel {} fades but has no canvas group on its root; it shows at once",
                             panel.path());
    }
    return group;
}

engine::Tween Fade(UIBase& panel, engine::CanvasGroup* group, float to, float seconds) {
    return panel.world().Service<engine::Tweens>().To<float>(
        [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, to, seconds, group);
}
}  // namespace

void FadePanelIn(UIBase& panel, engine::Tween& running, float seconds) {
    running.Kill();
    panel.gameObject()->SetActive(true);
    panel.transform()->SetLocalScale(glm::vec3(1.0f));
    engine::CanvasGroup* group = GroupOf(panel);
    if (group == nullptr) {
        return;
    }
    // Set before the tween is made, since Fade is given only the end value and reads the start
    // from the group.
    group->alpha = 0.0f;
    running = Fade(panel, group, 1.0f, seconds);
}

void FadePanelOut(UIBase& panel, engine::Tween& running, float seconds) {
    running.Kill();
    engine::CanvasGroup* group = GroupOf(panel);
    if (group == nullptr) {
        panel.gameObject()->SetActive(false);
        return;
    }
    engine::Ref<engine::GameObject> object(panel.gameObject());
    // Starts from the present alpha, so a fade-in cut off at 0.4 goes from 0.4 to 0.
    running = Fade(panel, group, 0.0f, seconds).OnComplete([object] {
        if (object.alive()) {
            object->SetActive(false);
        }
    });
}

}  // namespace reef
