#pragma once
// On the bowl's home page: tells the bowl when the page is shown, hidden, and
// every frame while it is shown.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class FishBowl;

class TrophyPanel_texture : public engine::Component {
public:
    engine::Ref<FishBowl> trop;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TrophyPanel_texture>& type) {
        type.Field("trop", &TrophyPanel_texture::trop);
    }
};

}  // namespace reef
