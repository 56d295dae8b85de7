#pragma once
// The stage screen's counter of one special bullet kind: a badge with the
// stock left, hidden at zero. Clicking it opens the panel that refills the
// stock by a rewarded ad (through the port IBulletRefill).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace reef {

class StartBullet : public engine::Component {
public:
    // The counter clicked last.
    static inline engine::Ref<StartBullet> Instance;

    int id = 0;  // stock slot: 0 capture, 1 bait, 2 blast
    engine::Ref<engine::Button> bullet;
    engine::Ref<engine::GameObject> shownumber;
    engine::Ref<engine::Text> num;
    engine::Ref<engine::GameObject> adbut;  // not read

    void renew();
    void open();
    void close();
    void OnClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<StartBullet>& type);

private:
    // The stock left in slot `id`; 0 for a slot the record does not have.
    int Stock() const;
    int clickListener_ = 0;
};

}  // namespace reef
