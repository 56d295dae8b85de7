/*
 * Presents one weapon as a gift and equips it if the player accepts. Awake wires the buttons and
 * borrows the weapon screen's model stage; Start reads the weapon's table row, switches its model
 * on and shows what the model's camera renders. Accepting writes the choice to the save and then
 * closes by the same path as refusing, and OnExitend switches the model off again.
 */
#include "src/ui/GetFreeWeapon.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/ui/UIManager.h"
#include "src/ui/WeaponPanel.h"

namespace reef {

void GetFreeWeapon::Reflect(engine::TypeBuilder<GetFreeWeapon>& t) {
    t.Base<UIBase>()
        .Field("close", &GetFreeWeapon::close)
        .Field("yes", &GetFreeWeapon::yes)
        .Field("showimg", &GetFreeWeapon::showimg)
        .Field("weaponid", &GetFreeWeapon::weaponid)
        .Field("atk", &GetFreeWeapon::atk)
        .Field("nameText", &GetFreeWeapon::nameText)
        .Field("guang", &GetFreeWeapon::guang);
}

void GetFreeWeapon::Awake() {
    UIBase::Awake();
    auto bind = [this](const engine::Ref<engine::Button>& button, void (GetFreeWeapon::*handler)()) {
        // A missing button is logged and skipped, so the other one is still wired.
        if (!button.alive()) {
            engine::log::Warning("free weapon panel {}: a button is missing", path());
            return;
        }
        button->onClick.AddListener([self = engine::Ref<GetFreeWeapon>(this), handler] {
            if (GetFreeWeapon* panel = self.get()) {
                (panel->*handler)();
            }
        });
    };
    bind(close, &GetFreeWeapon::closethis);
    bind(yes, &GetFreeWeapon::changeweapon);
    if (WeaponPanel* weapons = WeaponPanel::Instance.get()) {
        weaponmodel = weapons->WeaponContent;
    }
}

void GetFreeWeapon::Start() {
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(weaponid);
    if (row == nullptr) {
        engine::log::Error("free weapon panel: the weapon table has no id {}", weaponid);
        return;
    }
    // Copied into the panel, so the texts and the model lookup below read its own row and not the
    // table's.
    itemData = *row;
    if (atk.alive()) {
        atk->SetText(DataManager::Instance()->GetLocalName("攻击力：{}", itemData.power));
    }
    if (nameText.alive()) {
        nameText->SetText(DataManager::Instance()->GetLocalName(itemData.name));
    }
    engine::Transform* stage = weaponmodel.get();
    engine::Transform* model = stage != nullptr ? stage->Find(itemData.prefab_name) : nullptr;
    if (model == nullptr) {
        // No weapon screen or no model of that name: the picture stays empty.
        if (showimg.alive()) {
            showimg->SetEnabled(false);
        }
        return;
    }
    model->gameObject()->SetActive(true);
    weaponmodelobj = model->gameObject();
    // The camera is looked for on the model's first child; the count check keeps GetChild(0) from
    // being called on a model without children.
    engine::Camera* camera =
        model->childCount() > 0 ? model->GetChild(0)->gameObject()->GetComponent<engine::Camera>() : nullptr;
    engine::Renderer* renderer = world().FindService<engine::Renderer>();
    // The picture is switched on only when the image, the camera, the renderer and a named target
    // texture are all there.
    if (showimg.alive() && camera != nullptr && renderer != nullptr && !camera->targetTexture.empty()) {
        showimg->renderTexture = renderer->RenderTextureId(camera->targetTexture);
        showimg->SetEnabled(true);
    }
}

void GetFreeWeapon::OnEnter() {
    if (guang.alive()) {
        guang->SetActive(true);
    }
    AudioManager::Instance()->PlaySound(AudioType::切换);
    UIBase::OnEnter();
}

void GetFreeWeapon::changeweapon() {
    SaveData& save = SaveData::Instance();
    save.nowSelectWeapon2 = weaponid;
    // For a weapon already owned, only the selection and the flag change; the list gets no
    // duplicate.
    if (!save.List_WeaponGot2.Contains(weaponid)) {
        save.List_WeaponGot2.Add(weaponid);
    }
    // Stops FailPanel::btn_NoClick from arranging the offer again. Closing without accepting
    // leaves it unset, so another lost battle can bring the offer back.
    save.getfreeweapon = true;
    save.MarkChanged();
    closethis();
}

void GetFreeWeapon::closethis() {
    if (guang.alive()) {
        guang->SetActive(false);
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PopPanel(gameObject()->name());
}

// The model belongs to the weapon screen's stage, so the panel hides the one it switched on and
// does not destroy it. The handle is empty when Start found no model.
void GetFreeWeapon::OnExitend() {
    if (weaponmodelobj.alive()) {
        weaponmodelobj->SetActive(false);
    }
}

}  // namespace reef
