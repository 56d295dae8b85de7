#pragma once
// A tab button of a tabbed panel: two looks (selected, unselected) and a
// callback that hears the tab's id when it is pressed.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace reef {

class UITag : public engine::Component {
public:
    int id = 0;
    engine::Ref<engine::Button> but;  // the button on this object when empty
    engine::Ref<engine::Image> use;   // the selected look
    engine::Ref<engine::Image> used;  // the unselected look
    bool isuse = false;
    // Set by the owning panel; hears `id` on every press.
    std::function<void(int)> useval;

    void Awake() override;

    void setopen(bool open);
    void open();
    void close();
    void change();

    static void Reflect(engine::TypeBuilder<UITag>& t) {
        t.Field("id", &UITag::id)
            .Field("but", &UITag::but)
            .Field("use", &UITag::use)
            .Field("used", &UITag::used)
            .Field("isuse", &UITag::isuse);
    }

private:
    void OnClick();
};

}  // namespace reef
