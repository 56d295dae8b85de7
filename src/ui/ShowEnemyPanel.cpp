/*
 * Introduces new species one at a time, each on its own showing of the same panel. A stage's
 * attack range picks the ids, which are checked and queued before the first push. Entering the
 * panel fills it from the entry at the current index and starts the model showcase; closing pops
 * it, advances the index and pushes the panel again while entries remain. The queue and index
 * therefore have to survive from one showing to the next.
 */
#include "src/ui/ShowEnemyPanel.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/core/AudioManager.h"
#include "src/data/DataManager.h"
#include "src/data/Language.h"
#include "src/data/MyData.h"
#include "src/ui/ShowEnemyModel.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// Closes a panel that found nothing to show; on the next frame, once the stack holds it.
engine::Routine CloseNextFrame(engine::Ref<ShowEnemyPanel> panel) {
    // The panel can be destroyed during the wait, so the reference is resolved only afterwards.
    co_await engine::NextFrame();
    if (ShowEnemyPanel* live = panel.get()) {
        live->close();
    }
}

}  // namespace

// Cuts at the first backslash for the English part and after the last for the Chinese part, so a
// doubled separator leaves no stray backslash in either. A name without a backslash is returned
// whole.
std::string ShowEnemyPanel::DisplayName(const std::string& rowName) {
    const size_t cut = rowName.rfind('\\');
    if (cut == std::string::npos) {
        return rowName;
    }
    // The table's names are "<English>\\<Chinese>": a player reading English gets the first.
    if (ColumnForLanguage(PlayerLanguage()) != LanguageColumn::Chinese) {
        return rowName.substr(0, rowName.find('\\'));
    }
    return rowName.substr(cut + 1);
}

// A species is new when its attack lies above the previous stage's maximum and at most at this
// stage's. With maxima of 10 and then 20, attack 10 is left out, while 11 and 20 are in. The
// previous stage is the row before in the table, not the id minus one, so the order of rows
// matters.
std::vector<int> ShowEnemyPanel::NewSpeciesOf(int level) {
    const auto& scenes = MyData::myscenedatas();
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].id != level) {
            continue;
        }
        // The first row has no stage before it to compare with, so it introduces nothing.
        if (i == 0) {
            return {};
        }
        const int maxatk = scenes[i].atkMax;
        const int smallatk = scenes[i - 1].atkMax;
        engine::log::Info("{} - {}", maxatk, smallatk);
        std::vector<int> ids;
        for (const MyEnemyData& row : MyData::myenemydatas()) {
            if (row.atk > smallatk && row.atk <= maxatk) {
                ids.push_back(row.id);
            }
        }
        return ids;
    }
    engine::log::Warning("species introduction: the stage table has no stage {}; no species is introduced",
                         level);
    return {};
}

// Replaces any earlier queue and starts again from its first entry. Ids without a table row are
// dropped here, and if none is left no panel is pushed.
void ShowEnemyPanel::Present(std::vector<int> ids) {
    enemycount.clear();
    for (int id : ids) {
        if (MyData::GetEnemyDataByID(id) == nullptr) {
            engine::log::Error("species introduction: the creature table has no creature with id {}; skipped",
                               id);
            continue;
        }
        enemycount.push_back(id);
    }
    index = 0;
    if (!enemycount.empty()) {
        UIManager::Instance()->PushPanel(UIPanelType::ShowEnemyPanel);
    }
}

void ShowEnemyPanel::Awake() {
    UIBase::Awake();
    // Both buttons get the same handler. A missing one is logged and skipped, so the other can
    // still close the panel.
    for (const engine::Ref<engine::Button>* button : {&close_, &bg}) {
        if (!button->alive()) {
            engine::log::Warning("species introduction panel {}: the close button is missing", path());
            continue;
        }
        (*button)->onClick.AddListener([self = engine::Ref<ShowEnemyPanel>(this)] {
            if (ShowEnemyPanel* panel = self.get()) {
                panel->close();
            }
        });
    }
}

void ShowEnemyPanel::OnEnter() {
    UIBase::OnEnter();
    // Re-arms closing for this showing; without it, a reused panel would ignore its close button
    // after the first species.
    closing_ = false;
    const MyEnemyData* row = nullptr;
    // Moves the shared index past ids that have no row, so that closing continues from the species
    // really shown.
    while (index >= 0 && index < static_cast<int>(enemycount.size())) {
        row = MyData::GetEnemyDataByID(enemycount[static_cast<size_t>(index)]);
        if (row != nullptr) {
            break;
        }
        engine::log::Error("species introduction: the creature table has no creature with id {}; skipped",
                           enemycount[static_cast<size_t>(index)]);
        ++index;
    }
    // With nothing left, the index already equals the queue's size; the delayed close raises it
    // once more and pushes no further panel.
    if (row == nullptr) {
        StartCoroutine(CloseNextFrame(engine::Ref<ShowEnemyPanel>(this)));
        return;
    }
    if (fishname.alive()) {
        fishname->SetText(DisplayName(row->name));
    }
    if (money.alive()) {
        money->SetText(fmt::format("{}：{}", DataManager::Instance()->GetLocalName("价值"), row->money));
    }
    if (ShowEnemyModel* showcase = ShowEnemyModel::Ensure(world())) {
        // The stage is inactive after waking and after each close, so it is activated before the
        // model is built.
        showcase->gameObject()->SetActive(true);
        showcase->changemodel(row->id);
        engine::Renderer* renderer = world().FindService<engine::Renderer>();
        const std::string texture = showcase->textureName();
        // The image keeps its previous texture when the renderer or the camera's texture name is
        // unavailable; the texts are shown regardless.
        if (modelImage.alive() && renderer != nullptr && !texture.empty()) {
            modelImage->renderTexture = renderer->RenderTextureId(texture);
        }
    }
    AudioManager::Instance()->PlaySound(AudioType::发现新物种);
    if (careful.alive()) {
        careful->SetText(row->describe);
    }
}

void ShowEnemyPanel::close() {
    // Both the close button and the background call this; one tap ends one panel.
    if (closing_) {
        return;
    }
    // Set before the pop and the push, so that a second call during either returns at once.
    closing_ = true;
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    if (ShowEnemyModel* showcase = ShowEnemyModel::Instance()) {
        showcase->close();
    }
    UIManager::Instance()->PopPanel(gameObject()->name());
    // With three species queued, closing moves the index to 1 and 2, each followed by a push, and
    // then to 3, where the sequence ends.
    index += 1;
    if (index < static_cast<int>(enemycount.size())) {
        UIManager::Instance()->PushPanel(UIPanelType::ShowEnemyPanel);
    }
}

// The button is registered as "close" although its member is close_, since the plain name belongs
// to the method.
void ShowEnemyPanel::Reflect(engine::TypeBuilder<ShowEnemyPanel>& type) {
    type.Base<UIBase>()
        .Field("close", &ShowEnemyPanel::close_)
        .Field("bg", &ShowEnemyPanel::bg)
        .Field("fishname", &ShowEnemyPanel::fishname)
        .Field("money", &ShowEnemyPanel::money)
        .Field("careful", &ShowEnemyPanel::careful)
        .Field("modelImage", &ShowEnemyPanel::modelImage);
}

}  // namespace reef
