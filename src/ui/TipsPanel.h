#pragma once
// The toast: a short message that rises from the bottom of the screen and
// fades out, shown beside the panel stack (UIManager::PushTips).

#include <string>

#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class TipsPanel : public UIBase {
public:
    // The message of the next showing.
    static inline std::string tipsStr;

    engine::Ref<engine::Text> tipsText;

    void Start() override;
    void OnEnter() override;
    void OnExit() override;

    static void Reflect(engine::TypeBuilder<TipsPanel>& t) {
        t.Base<UIBase>().Field("tipsText", &TipsPanel::tipsText);
    }

private:
    engine::RectTransform* Rect() const;
    void SetAlpha(float a);

    // The kept rise; later showings restart it.
    engine::Tween tw;
    engine::Tween fade_;
    engine::Tween sink_;
    bool placed_ = false;
    float alpha_ = 1.0f;
};

}  // namespace reef
