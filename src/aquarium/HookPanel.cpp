#include "src/aquarium/HookPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/LanguageManager.h"
#include "src/data/MyData.h"
#include "src/fishing/FishModel.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// The fish bowl is home page 0.
constexpr int kBowlPage = 0;

}  // namespace

void HookPanel::Reflect(engine::TypeBuilder<HookPanel>& t) {
    t.Base<SpeciesPages>()
        .Field("Button_Left", &HookPanel::Button_Left)
        .Field("Button_Right", &HookPanel::Button_Right)
        .Field("Text_Name", &HookPanel::Text_Name)
        .Field("Text_Money", &HookPanel::Text_Money)
        .Field("Text_Describe", &HookPanel::Text_Describe)
        .Field("text_icon", &HookPanel::text_icon)
        .Field("back", &HookPanel::back);
}

void HookPanel::Awake() {
    UIBase::Awake();
    BindClick(Button_Left.get(), this, &HookPanel::ToLeft);
    BindClick(Button_Right.get(), this, &HookPanel::ToRight);
    BindClick(back.get(), this, &HookPanel::BackToBowl);
}

bool HookPanel::PageShown() const {
    engine::Transform* page = background();
    return page != nullptr && page->gameObject()->activeInHierarchy();
}

void HookPanel::Show() {
    // It opens on the first species (a page that showed nothing until the first turn looked broken).
    index = 0;
    ShowSpecies(index);
    ShowStage();
}

void HookPanel::CloseAll() {
    HideStage();
}

void HookPanel::BackToBowl() {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    Port<IMainMenu>(world()).ActivateHomePanel(kBowlPage);
}

void HookPanel::ShowSpecies(int id) {
    ShowPageNumber(id);
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    wantsStage_ = row != nullptr;
    if (row == nullptr) {
        engine::log::Warning("catalogue: the creature table has no species {}, its page is empty", id);
        SetText(Text_Name.get(), "");
        SetText(Text_Money.get(), "");
        SetText(Text_Describe.get(), "");
        HideStage();
        return;
    }
    ShowTexts(*row);
    if (engine::GameObject* body = BuildModel(*row)) {
        if (auto* built = body->GetComponentInChildren<FishModel>(true); built != nullptr && built->mat()) {
            built->mat()->SetFloat("_gaoguangdu", kGloss);
        }
    }
}

void HookPanel::ShowTexts(const MyEnemyData& row) {
    if (engine::Text* name = Text_Name.get()) {
        name->fontSize = kNameFontSize;
        name->SetText(SpeciesName(row, SaveData::Instance().language));
    }
    SetText(Text_Money.get(), std::to_string(row.money));
    // The table's descriptions are Chinese; the language table holds each one's translations.
    SetText(Text_Describe.get(), DataManager::Instance()->GetLocalName(row.describe));
}

void HookPanel::Start() {
    SpeciesPages::Start();
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), "");
}

void HookPanel::SetLocalisedText(const std::string& /*text*/) {
    if (const MyEnemyData* row = MyData::GetEnemyDataByID(index)) {
        ShowTexts(*row);
    }
}

void HookPanel::Update() {
    // Another screen took the shared stage away (the collection closed over this page): bring it
    // back once nothing is over the page; while the collection is up the stage is its own.
    if (wantsStage_ && PageShown() && !StageShown() && UIManager::Instance()->Top() == nullptr) {
        ShowSpecies(index);
        ShowStage();
    }
    SpeciesPages::Update();
}

}  // namespace reef
