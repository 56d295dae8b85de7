/*
 * Fills one list entry from a weapon row, reports its press to the owning panel and switches its
 * preview model on and off with the entry. `Init` binds the press, `SetItemData` stores the row
 * and finds the model, and enabling or disabling the entry drives the model through
 * `ShowModelNextFrame`.
 */
#include "src/ui/WeaponListBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/ui/WeaponPanel.h"

namespace reef {

void WeaponListBody::Reflect(engine::TypeBuilder<WeaponListBody>& t) {
    t.Field("ID", &WeaponListBody::ID)
        .Field("id", &WeaponListBody::id)
        .Field("GunImage", &WeaponListBody::GunImage)
        .Field("WeapenModel", &WeaponListBody::WeapenModel)
        .Field("usethis", &WeaponListBody::usethis)
        .Field("using", &WeaponListBody::using_)
        .Field("nameText", &WeaponListBody::nameText)
        .Field("button", &WeaponListBody::button);
}

void WeaponListBody::Init() {
    // A second listener would select the entry twice per press. Without a button `bound_` stays
    // false, so a later call can still bind.
    if (bound_) {
        return;
    }
    if (!button.alive()) {
        button = GetComponent<engine::Button>();
    }
    if (!button.alive()) {
        engine::log::Warning("weapon entry {} has no button; it cannot be clicked", path());
        return;
    }
    bound_ = true;
    button->onClick.AddListener([self = engine::Ref<WeaponListBody>(this)] {
        if (self.alive()) {
            self->clicked();
        }
    });
}

void WeaponListBody::SetItemData(const MyWeaponData& itemData, uint32_t tex, WeaponPanel* panel) {
    weaponData = itemData;
    ID = itemData.id;
    weapon = panel;
    if (GunImage.alive()) {
        GunImage->renderTexture = tex;
        // No preview for this weapon: show nothing rather than a blank card.
        GunImage->SetEnabled(tex != 0);
    }
    if (nameText.alive()) {
        nameText->SetText(DataManager::Instance()->GetLocalName(itemData.name));
    }
    // Reset first, so an entry filled again with a row that has no model does not keep the
    // previous one. The first child whose name equals `prefab_name` wins.
    mItemDataIndex = -1;
    if (engine::Transform* models = WeapenModel.get()) {
        for (int i = 0; i < models->childCount(); ++i) {
            if (models->GetChild(i)->gameObject()->name() == itemData.prefab_name) {
                mItemDataIndex = i;
                break;
            }
        }
    }
    // Entries are enabled before their row arrives; show the model now that it is known.
    if (isActiveAndEnabled() && !showing_) {
        showing_ = StartCoroutine(ShowModelNextFrame());
    }
}

engine::GameObject* WeaponListBody::Model() const {
    engine::Transform* models = WeapenModel.get();
    if (models == nullptr || mItemDataIndex < 0 || mItemDataIndex >= models->childCount()) {
        return nullptr;
    }
    return models->GetChild(mItemDataIndex)->gameObject();
}

void WeaponListBody::clicked() {
    AudioManager::Instance()->PlaySound(AudioType::切换);
    if (WeaponPanel* panel = weapon.get()) {
        panel->renewdata(id);
    }
}

void WeaponListBody::OnEnable() {
    showing_ = StartCoroutine(ShowModelNextFrame());
}

void WeaponListBody::OnDisable() {
    // A wait still pending would switch the model on after the entry was hidden.
    if (showing_) {
        StopCoroutine(showing_);
        showing_ = {};
    }
    if (engine::GameObject* model = Model()) {
        model->SetActive(false);
    }
}

engine::Routine WeaponListBody::ShowModelNextFrame() {
    // The wait gives `SetItemData` time to set `mItemDataIndex` when the entry is enabled before
    // its row is known.
    co_await engine::NextFrame();
    // An empty handle lets `SetItemData` start a new wait later.
    showing_ = {};
    if (engine::GameObject* model = Model()) {
        model->SetActive(true);
    }
}

}  // namespace reef
