/*
 * Turns the pages of a species book and manages the body shown beside the text. Turn moves the
 * index with wrap-around and lets the derived panel fill the page through ShowSpecies, which in
 * turn can use BuildModel for the body. The display stage is fetched on demand, and fishmode
 * refers to the body currently on it. Update rotates that body while it is active.
 */
#include "src/aquarium/SpeciesPages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/core/AudioManager.h"
#include "src/data/MyData.h"
#include "src/save/SaveData.h"
#include "src/ui/ShowEnemyModel.h"
#include "src/ui/ShowEnemyPanel.h"

namespace reef {

void SpeciesPages::Reflect(engine::TypeBuilder<SpeciesPages>& type) {
    type.Base<UIBase>()
        .Field("index", &SpeciesPages::index)
        .Field("anmController", &SpeciesPages::anmController)
        .Field("modelImage", &SpeciesPages::modelImage)
        .Field("pageText", &SpeciesPages::pageText);
}

int SpeciesPages::Pages() {
    return MyData::EnemyMaxCount();
}

// Shared by both directions. With 29 pages, a step of -1 from 0 leaves a remainder of -1, which
// becomes 28; a step of 1 from 28 gives 0. An empty table gives 0 and never reaches the division.
int SpeciesPages::Wrap(int index, int step, int pages) {
    if (pages <= 0) {
        return 0;
    }
    const int next = (index + step) % pages;
    return next < 0 ? next + pages : next;
}

// Any language other than Chinese gets the English name.
std::string SpeciesPages::SpeciesName(const MyEnemyData& row, int language) {
    if (language == kLanguageChinese) {
        return ShowEnemyPanel::DisplayName(row.name);
    }
    return row.englishName;
}

void SpeciesPages::ToLeft() {
    Turn(-1);
}

void SpeciesPages::ToRight() {
    Turn(1);
}

void SpeciesPages::Turn(int step) {
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    index = Wrap(index, step, Pages());
    ShowSpecies(index);
    ShowStage();
}

ShowEnemyModel* SpeciesPages::Stage() {
    // The reference can die with the stage's object, so it is checked at each use and the stage is
    // ensured again when needed.
    if (!EnemyPrefabDisplay.alive()) {
        EnemyPrefabDisplay = ShowEnemyModel::Ensure(world());
    }
    return EnemyPrefabDisplay.get();
}

bool SpeciesPages::StageShown() const {
    ShowEnemyModel* stage = EnemyPrefabDisplay.get();
    return stage != nullptr && stage->gameObject()->activeSelf() && fishmode.alive();
}

void SpeciesPages::ShowStage() {
    ShowEnemyModel* stage = Stage();
    if (stage == nullptr) {
        return;
    }
    stage->gameObject()->SetActive(true);
    engine::Renderer* renderer = world().FindService<engine::Renderer>();
    // Without a renderer, an image or a texture name, the image keeps the texture it had.
    if (modelImage.alive() && renderer != nullptr && !stage->textureName().empty()) {
        modelImage->renderTexture = renderer->RenderTextureId(stage->textureName());
    }
}

void SpeciesPages::HideStage() {
    // Reads the reference directly instead of calling Stage(), so hiding does not create a stage
    // just to close it.
    if (ShowEnemyModel* stage = EnemyPrefabDisplay.get()) {
        stage->close();
    }
    fishmode.reset();
}

engine::GameObject* SpeciesPages::BuildModel(const MyEnemyData& row) {
    ShowEnemyModel* stage = Stage();
    if (stage == nullptr) {
        fishmode.reset();
        return nullptr;
    }
    // The controller is handed over first, so it is in place when changemodel builds the body.
    stage->anmController = anmController;
    stage->changemodel(row.id);
    fishmode = stage->fishmode;
    return fishmode.get();
}

void SpeciesPages::SetText(engine::Text* label, const std::string& value) {
    if (label != nullptr) {
        label->SetText(value);
    }
}

void SpeciesPages::ShowPageNumber(int id) {
    if (engine::Text* label = pageText.get()) {
        // Ids count from 0 and printed pages from 1: id 2 of 29 reads "3/29".
        label->SetText(std::to_string(id + 1) + "/" + std::to_string(Pages()));
    }
}

void SpeciesPages::Update() {
    engine::GameObject* body = fishmode.get();
    // A body on a hidden stage is left alone; at 30 degrees a second, a visible one takes 12
    // seconds for a full turn.
    if (body == nullptr || !body->activeInHierarchy()) {
        return;
    }
    // Real time: the preview turns the same whatever the game's pace.
    body->transform()->Rotate(
        glm::vec3(0.0f, kTurnDegreesPerSecond * static_cast<float>(time().unscaledDeltaTime), 0.0f),
        engine::Space::World);
}

}  // namespace reef
