/*
 * Shows one caught fish per opening and keeps reopening until the bowl's queue of caught species
 * is empty. OnEnter takes the front species off the queue, borrows a render station for its
 * picture and writes its value and name. closethis gives the stations back and pops the panel;
 * OnExitend then either pushes the panel again or starts the drop-in. The queue in FishBowl is the
 * state that links one opening to the next.
 */
#include "src/aquarium/ShowNewFishPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/aquarium/FishBowl.h"
#include "src/aquarium/SpeciesPages.h"
#include "src/aquarium/showfishlist.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

void ShowNewFishPanel::Reflect(engine::TypeBuilder<ShowNewFishPanel>& t) {
    t.Base<UIBase>()
        .Field("close", &ShowNewFishPanel::close)
        .Field("yes", &ShowNewFishPanel::yes)
        .Field("showimg", &ShowNewFishPanel::showimg)
        .Field("money", &ShowNewFishPanel::money)
        .Field("fishname", &ShowNewFishPanel::fishname);
}

void ShowNewFishPanel::Awake() {
    UIBase::Awake();
    BindClick(close.get(), this, &ShowNewFishPanel::closethis);
    BindClick(yes.get(), this, &ShowNewFishPanel::closethis);
    bowl = FishBowl::Instance();
}

void ShowNewFishPanel::OnEnter() {
    UIBase::OnEnter();
    // The bowl found in Awake may be missing or gone by now, so it is looked up again and
    // remembered for closethis and OnExitend.
    FishBowl* home = bowl.get() != nullptr ? bowl.get() : FishBowl::Instance();
    bowl = home;
    if (home == nullptr || home->showgetfishidlist2.empty()) {
        engine::log::Warning("caught-fish panel '{}': no caught fish waits to be shown", path());
        return;
    }
    const int species = home->showgetfishidlist2.front();
    // Taken off before anything is drawn, so OnExitend sees just the fish still waiting. With
    // three queued, the first two closings push the panel again and the third starts the drop-in.
    home->showgetfishidlist2.erase(home->showgetfishidlist2.begin());
    if (showfishlist* stations = home->showfishmodel.get()) {
        showfish* station = stations->addfish(species);
        engine::Renderer* renderer = world().FindService<engine::Renderer>();
        if (showimg.alive() && station != nullptr && renderer != nullptr) {
            showimg->renderTexture = renderer->RenderTextureId(station->texture);
        }
    }
    const MyEnemyData* row = MyData::GetEnemyDataByID(species);
    if (money.alive()) {
        // The panel's own wording.
        money->SetText(DataManager::Instance()->GetLocalName("价值:{}", row != nullptr ? row->money : 0));
    }
    // Without a table row the name label keeps its earlier text, while the value above falls back
    // to 0.
    if (fishname.alive() && row != nullptr) {
        fishname->SetText(SpeciesPages::SpeciesName(*row, SaveData::Instance().language));
    }
    AudioManager::Instance()->PlaySound(AudioType::捕到鱼);
}

void ShowNewFishPanel::closethis() {
    if (FishBowl* home = bowl.get()) {
        if (showfishlist* stations = home->showfishmodel.get()) {
            // Stations go to sleep before the pop, so the next panel's addfish can reuse one
            // rather than make another.
            stations->delete_();
        }
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    UIManager::Instance()->PopPanel(gameObject()->name());
}

void ShowNewFishPanel::OnExitend() {
    FishBowl* home = bowl.get();
    if (home == nullptr) {
        return;
    }
    if (home->showgetfishidlist2.empty()) {
        home->StartDropIn();
    } else {
        UIManager::Instance()->PushPanel(UIPanelType::ShowNewFishPanel);
    }
}

}  // namespace reef
