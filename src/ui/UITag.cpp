/*
 * Turns a button press into a callback with the tab's id and switches the tab between its two
 * looks. A press changes neither `isuse` nor the looks itself: whoever set `useval` decides which
 * tab opens and calls `setopen`, `open` or `close`.
 */
#include "src/ui/UITag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AudioManager.h"

namespace reef {

void UITag::Awake() {
    if (!but.alive()) {
        but = GetComponent<engine::Button>();
    }
    if (!but.alive()) {
        engine::log::Warning("tag {} has no button", path());
        return;
    }
    // The listener holds a Ref instead of `this`, so a press after the tag is gone does nothing.
    but->onClick.AddListener([ref = engine::Ref<UITag>(this)] {
        if (ref.alive()) {
            ref->OnClick();
        }
    });
}

void UITag::OnClick() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    if (useval) {
        useval(id);
    }
}

void UITag::open() {
    isuse = true;
    if (use.alive()) {
        use->gameObject()->SetActive(true);
    }
    if (used.alive()) {
        used->gameObject()->SetActive(false);
    }
}

void UITag::close() {
    isuse = false;
    if (use.alive()) {
        use->gameObject()->SetActive(false);
    }
    if (used.alive()) {
        used->gameObject()->SetActive(true);
    }
}

void UITag::setopen(bool value) {
    if (value) {
        open();
    } else {
        close();
    }
}

void UITag::change() {
    setopen(!isuse);
}

}  // namespace reef
