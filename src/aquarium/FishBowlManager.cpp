/*
 * Fills the sell screen from the save each time it is entered: the first kept fish of a species
 * makes a row from the hidden template, and later ones only raise that row's count. Rows handle
 * their own sales and call back through RemoveRow() and RefreshTitle(). Destroying a row's game
 * object also clears its picture stage, through the row's OnDestroy().
 */
#include "src/aquarium/FishBowlManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/FishBowlManagerBody.h"
#include "src/core/AudioManager.h"
#include "src/save/SaveData.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

void FishBowlManager::Reflect(engine::TypeBuilder<FishBowlManager>& t) {
    t.Base<UIBase>()
        .Field("close", &FishBowlManager::close)
        .Field("bg", &FishBowlManager::bg)
        .Field("title", &FishBowlManager::title)
        .Field("fishobj", &FishBowlManager::fishobj)
        .Field("emptyhint", &FishBowlManager::emptyhint);
}

void FishBowlManager::Awake() {
    UIBase::Awake();
    BindClick(close.get(), this, &FishBowlManager::closethis);
    BindClick(bg.get(), this, &FishBowlManager::closethis);
    if (engine::GameObject* templ = fishobj.get()) {
        templ->SetActive(false);
    }
}

void FishBowlManager::OnEnter() {
    UIBase::OnEnter();
    ClearRows();
    engine::GameObject* templ = fishobj.get();
    if (templ == nullptr) {
        engine::log::Error("sell screen '{}': no row template (fishobj), nothing to sell from", path());
    }
    for (const SaveFishData& fish : SaveData::Instance().fishlist) {
        if (templ == nullptr) {
            break;
        }
        // Fish of species 5, 7 and 5 give two rows: the third fish finds the row of 5 and lifts
        // its count from 1 to 2. Dead references are passed over before fishid is read.
        auto found = std::find_if(bodylist.rbegin(), bodylist.rend(),
                                  [&fish](const engine::Ref<FishBowlManagerBody>& r) {
                                      return r.alive() && r->fishid == fish.fishid;
                                  });
        if (found != bodylist.rend()) {
            (*found)->number += 1;
            (*found)->RenewCount();
            continue;
        }
        engine::GameObject* made = world().Instantiate(templ, templ->transform()->parent());
        if (made == nullptr) {
            break;  // the copy was refused; the engine said why
        }
        // Named after its species, so a script or a test can press its button by path.
        made->SetName("fish" + std::to_string(fish.fishid));
        made->SetActive(true);
        auto* row = made->GetComponent<FishBowlManagerBody>();
        // Numbers run from 1 over the accepted rows: a refused one never enters bodylist, so the
        // next row takes its number and its stage position.
        if (row == nullptr || !row->setdata(static_cast<int>(bodylist.size()) + 1, fish.fishid, this)) {
            world().Destroy(made);
            made->SetActive(false);
            continue;
        }
        bodylist.emplace_back(row);
    }
    RefreshTitle();
}

void FishBowlManager::RefreshTitle() {
    FishBowl* bowl = FishBowl::Instance();
    // The title repeats the bowl's own label, so it is as fresh as the last FishBowl::renew();
    // without a bowl it keeps its old text.
    if (title.alive() && bowl != nullptr && bowl->FishBowlManagerText.alive()) {
        title->SetText(bowl->FishBowlManagerText->text());
    }
    if (engine::GameObject* hint = emptyhint.get()) {
        hint->SetActive(bodylist.empty());
    }
}

// Called from inside the row's own shopfish(). Dead references go in the same sweep, so the empty
// test in RefreshTitle() is not misled by them.
void FishBowlManager::RemoveRow(FishBowlManagerBody* row) {
    std::erase_if(bodylist,
                  [row](const engine::Ref<FishBowlManagerBody>& r) { return !r.alive() || r.get() == row; });
    if (row != nullptr) {
        world().Destroy(row->gameObject());
        row->gameObject()->SetActive(false);
    }
}

void FishBowlManager::ClearRows() {
    for (const engine::Ref<FishBowlManagerBody>& row : bodylist) {
        if (FishBowlManagerBody* r = row.get()) {
            world().Destroy(r->gameObject());
            r->gameObject()->SetActive(false);
        }
    }
    bodylist.clear();
}

void FishBowlManager::closethis() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    // The rows go before the panel is popped, as their stages stand outside the canvas and would
    // not be hidden with it.
    ClearRows();
    UIManager::Instance()->PopPanel(gameObject()->name());
}

}  // namespace reef
