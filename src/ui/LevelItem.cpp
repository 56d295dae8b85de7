/*
 * Fills and styles one entry of the stage list on behalf of the code that owns the list. Data,
 * stars, lock and fade are set through separate calls, and references missing from the template
 * are skipped. A tap goes the other way: the entry asks its parent list to snap to it.
 */
#include "src/ui/LevelItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ListView.h"
#include "src/data/MySceneData.h"

namespace reef {

void LevelItem::Reflect(engine::TypeBuilder<LevelItem>& t) {
    t.Field("text_Level", &LevelItem::text_Level)
        .Field("starList", &LevelItem::starList)
        .Field("mContentRootObj", &LevelItem::mContentRootObj)
        .Field("bg", &LevelItem::bg)
        .Field("lockMark", &LevelItem::lockMark);
}

void LevelItem::OnPointerClick(engine::PointerEventData&) {
    auto* row = gameObject()->GetComponent<engine::ListViewItem>();
    engine::ListView* list = row != nullptr ? row->parentListView() : nullptr;
    // The entry already nearest the snap point needs no move, and an object outside a list view
    // ignores the tap.
    if (list != nullptr && list->CurSnapNearestItemIndex() != row->itemIndex()) {
        list->SetSnapTargetItemIndex(row->itemIndex());
    }
}

void LevelItem::SetItemData(const MySceneData* leveldata, int starCount) {
    if (engine::GameObject* content = mContentRootObj.get()) {
        content->SetActive(leveldata != nullptr);
    }
    // The number and stars keep their old values here, hidden along with the content.
    if (leveldata == nullptr) {
        return;
    }
    if (engine::Text* text = text_Level.get()) {
        text->SetText(std::to_string(leveldata->id));
    }
    SetStarCount(starCount);
}

void LevelItem::SetStarCount(int count) {
    // The star row is reached through the first star, so without a live first star the row's
    // visibility is left alone.
    if (!starList.empty() && starList.front().alive()) {
        engine::Transform* parent = starList.front()->transform()->parent();
        engine::Transform* row = parent != nullptr ? parent->parent() : nullptr;
        if (row != nullptr) {
            row->gameObject()->SetActive(count != 0);
        }
    }
    // A count of 2 lights indices 0 and 1 and switches off index 2; a count past the list's end
    // lights all of them.
    for (size_t i = 0; i < starList.size(); ++i) {
        if (engine::GameObject* star = starList[i].get()) {
            star->SetActive(static_cast<int>(i) < count);
        }
    }
}

void LevelItem::SetLocked(bool locked) {
    // Mark and number are switched only when their state differs, so repeated calls with the same
    // value cause no activation changes.
    if (engine::GameObject* mark = lockMark.get(); mark != nullptr && mark->activeSelf() != locked) {
        mark->SetActive(locked);
    }
    if (engine::Text* text = text_Level.get();
        text != nullptr && text->gameObject()->activeSelf() == locked) {
        text->gameObject()->SetActive(!locked);
    }
    locked_ = locked;
}

void LevelItem::SetFade(float t) {
    engine::GameObject* content = mContentRootObj.get();
    if (content == nullptr) {
        return;
    }
    // Without a canvas group the content still scales, but its alpha stays as it was.
    if (auto* group = content->GetComponent<engine::CanvasGroup>()) {
        group->alpha = t;
    }
    content->transform()->SetLocalScale(glm::vec3(t, t, 1.0f));
}

}  // namespace reef
