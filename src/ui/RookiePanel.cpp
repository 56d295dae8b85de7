/*
 * Offers one gun, chosen by WeaponIndex, with its name, stats and a live picture borrowed from the
 * weapon screen. OnEnter switches on that screen's preview model and shows its camera's render
 * texture here, while tempObj remembers the model until ReturnModel switches it off. Both buttons
 * and OnExitend return the model, so returning it twice has to be harmless. A claim goes into the
 * save and is then selected for play.
 */
#include "src/ui/RookiePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"
#include "src/ui/WeaponPanel.h"

namespace reef {

void RookiePanel::Reflect(engine::TypeBuilder<RookiePanel>& t) {
    t.Base<UIBase>()
        .Field("btn_No", &RookiePanel::btn_No)
        .Field("btn_AdFree", &RookiePanel::btn_AdFree)
        .Field("rawImage_Weapon", &RookiePanel::rawImage_Weapon)
        .Field("text_Bullet", &RookiePanel::text_Bullet)
        .Field("text_Power", &RookiePanel::text_Power)
        .Field("text_Name", &RookiePanel::text_Name)
        .Field("WeaponIndex", &RookiePanel::WeaponIndex);
}

void RookiePanel::Awake() {
    UIBase::Awake();
    OnClick(btn_No.get(), this, &RookiePanel::NoClick);
    OnClick(btn_AdFree.get(), this, &RookiePanel::AdFreeClick);
}

void RookiePanel::OnEnter() {
    UIBase::OnEnter();
    claimed_ = false;
    if (engine::Button* claim = btn_AdFree.get()) {
        // AdFreeClick tests the switch again, so a scripted click on the hidden button claims
        // nothing.
        claim->gameObject()->SetActive(TestSwitchOn(world()));
    }
    // Normally loaded by the game manager's creation; the offer may open before one exists.
    if (!MyData::IsLoaded()) {
        MyData::InitMyData();
    }
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(WeaponIndex);
    if (row == nullptr) {
        engine::log::Error("RookiePanel: the weapon table has no gun {}; nothing is offered", WeaponIndex);
        return;
    }
    DataManager* texts = DataManager::Instance();
    if (engine::Text* name = text_Name.get()) {
        name->SetText(texts->GetLocalName(row->name));
    }
    if (engine::Text* bullets = text_Bullet.get()) {
        bullets->SetText(WeaponPanel::StatLine(texts->GetLocalText("3017").c_str(), row->bulletCount));
    }
    if (engine::Text* power = text_Power.get()) {
        power->SetText(WeaponPanel::StatLine(texts->GetLocalText("3018").c_str(), row->power));
    }
    // The gun's model on the weapon screen's preview stage, found by its name: one child per
    // model, and a child picked by position alone may be another gun's (or none).
    WeaponPanel* weapons = WeaponPanel::Instance.get();
    // Null is passed down the chain, so a missing weapon screen, stage or model all end in the one
    // warning below.
    engine::Transform* stage = weapons != nullptr ? weapons->WeaponContent.get() : nullptr;
    engine::Transform* model = stage != nullptr ? stage->Find(row->prefab_name) : nullptr;
    if (model == nullptr) {
        engine::log::Warning("RookiePanel: no preview model \"{}\"; the offer shows no picture",
                             row->prefab_name);
        // The texts are already filled in by now; only the picture is switched off, so it cannot
        // show an earlier image.
        if (engine::RawImage* picture = rawImage_Weapon.get()) {
            picture->SetEnabled(false);
        }
        return;
    }
    model->gameObject()->SetActive(true);
    tempObj = model->gameObject();
    // The camera is expected on the model's first child; a model without children gives null and
    // the picture is left alone.
    engine::Camera* camera =
        model->childCount() > 0 ? model->GetChild(0)->gameObject()->GetComponent<engine::Camera>() : nullptr;
    engine::Renderer* renderer = world().FindService<engine::Renderer>();
    if (engine::RawImage* picture = rawImage_Weapon.get();
        picture != nullptr && camera != nullptr && renderer != nullptr && !camera->targetTexture.empty()) {
        // The camera names its target by string, and the renderer turns that name into the texture
        // id the picture draws.
        picture->renderTexture = renderer->RenderTextureId(camera->targetTexture);
        picture->SetEnabled(true);
    }
}

void RookiePanel::ReturnModel() {
    if (tempObj.alive()) {
        tempObj->SetActive(false);
    }
    // Clearing the reference makes a second call do nothing, as when OnExitend follows a button
    // that has already returned the model.
    tempObj = {};
}

void RookiePanel::OnExitend() {
    ReturnModel();
}

void RookiePanel::NoClick() {
    ReturnModel();
    ClosePanel(*this);
}

void RookiePanel::AdFreeClick() {
    if (!TestSwitchOn(world()) || claimed_) {
        return;
    }
    // Set first, so another click before the panel closes is ignored.
    claimed_ = true;
    SaveData& save = SaveData::Instance();
    // A gun already owned is not added twice, but it is still selected below.
    if (!save.List_WeaponGot.Contains(WeaponIndex)) {
        engine::log::Info("Rookie panel add weapon id:{}",
                          WeaponIndex);  // Exact text: tools and people search the log for it.
        save.List_WeaponGot.Add(WeaponIndex);
    }
    UIController* menu = world().FindObjectOfType<UIController>();
    // The stage panel makes the selection itself when the menu has one; otherwise the choice is
    // written straight into the save.
    if (auto* stages = menu != nullptr ? dynamic_cast<StagePanel*>(menu->StagePanel.get()) : nullptr) {
        stages->SelectWeapon(WeaponIndex);
    } else {
        save.nowSelectWeapon = WeaponIndex;
    }
    save.MarkChanged();
    ReturnModel();
    ClosePanel(*this);
}

}  // namespace reef
