/*
 * Fills the pages of the species collection and opens or closes them as a menu panel. The buttons
 * change the page through the base class, which calls back into ShowSpecies with the new id.
 * ShowSpecies compares that id with the saved list of collected species, writes the texts, and has
 * the body built on the shared display stage. If the species is not collected, it then repaints
 * that body as a dark shape.
 */
#include "src/aquarium/IllustratedPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/fishing/FishModel.h"
#include "src/save/SaveData.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

void IllustratedPanel::Reflect(engine::TypeBuilder<IllustratedPanel>& t) {
    t.Base<SpeciesPages>()
        .Field("close", &IllustratedPanel::close)
        .Field("leftbut", &IllustratedPanel::leftbut)
        .Field("rightbut", &IllustratedPanel::rightbut)
        .Field("Text_Name", &IllustratedPanel::Text_Name)
        .Field("Text_Money", &IllustratedPanel::Text_Money)
        .Field("Text_Addmoney", &IllustratedPanel::Text_Addmoney)
        .Field("ownedBadge", &IllustratedPanel::ownedBadge)
        .Field("progress", &IllustratedPanel::progress);
}

void IllustratedPanel::Awake() {
    UIBase::Awake();
    index = 0;
    BindClick(close.get(), this, &IllustratedPanel::closethis);
    BindClick(leftbut.get(), this, &IllustratedPanel::ToLeft);
    BindClick(rightbut.get(), this, &IllustratedPanel::ToRight);
    Stage();
}

void IllustratedPanel::OnEnter() {
    UIBase::OnEnter();
    // The stage goes up before the page is filled, so that ShowSpecies can still take it down when
    // the page has no species.
    ShowStage();
    ShowSpecies(index);
}

void IllustratedPanel::ShowSpecies(int id) {
    const SaveData& save = SaveData::Instance();
    SetText(progress.get(), std::to_string(save.Illustrated.size()) + "/" + std::to_string(Pages()));
    ShowPageNumber(id);
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    if (row == nullptr) {
        // A page the table has no species for stays empty.
        engine::log::Warning("collection: the creature table has no species {}, its page is empty", id);
        hasthis = false;
        SetText(Text_Name.get(), "");
        SetText(Text_Money.get(), "");
        SetText(Text_Addmoney.get(), "");
        if (engine::GameObject* badge = ownedBadge.get()) {
            badge->SetActive(false);
        }
        HideStage();
        return;
    }
    // The id itself is looked up in the saved list; the result decides the name, the badge and
    // whether the body is darkened.
    hasthis = std::find(save.Illustrated.begin(), save.Illustrated.end(), id) != save.Illustrated.end();
    // The collection's own wording.
    SetText(Text_Name.get(), hasthis ? SpeciesName(*row, save.language) : "????");
    const DataManager& texts = *DataManager::Instance();
    SetText(Text_Money.get(), texts.GetLocalName("价值：{}", row->money));
    // Income is a tenth of atk per minute over 60 minutes: an atk of 3 gives 18 an hour. The cast
    // to float drops the tiny remainder the double product can carry, which would otherwise be
    // printed.
    SetText(Text_Addmoney.get(),
            texts.GetLocalName("收益：{}/小时", fmt::format("{}", static_cast<float>(row->atk * 0.1 * 60))));
    if (engine::GameObject* badge = ownedBadge.get()) {
        badge->SetActive(hasthis);
    }
    engine::GameObject* body = BuildModel(*row);
    // A collected species keeps the look it was built with; the rest repaints the others.
    if (body == nullptr || hasthis) {
        return;
    }
    if (auto* built = body->GetComponentInChildren<FishModel>(true)) {
        if (built->mat()) {
            built->mat()->SetFloat("_liangdu", kDarkBrightness);
        }
    }
    // Unlit takes the shading away, so a single flat colour leaves the outline alone. Inactive
    // parts are included, so one switched on later is dark too.
    for (engine::MeshRenderer* part : body->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        part->material().shader = engine::ShaderKind::Unlit;
        part->material().SetMainColor(kSilhouette);
    }
}

void IllustratedPanel::closethis() {
    UIManager::Instance()->PopPanel(gameObject()->name());
}

void IllustratedPanel::OnExitend() {
    HideStage();
}

}  // namespace reef
