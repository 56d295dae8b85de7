/*
 * Shows the world ranking as a list of rivals, with the player's own row placed separately.
 * OnEnable sets up the list once; OnEnter fades the panel in and, at the end of that frame,
 * SetMyData works out the place from the star total. If the place has improved, two counters run
 * together: one moves the own row and its number, the other drives the places gained and the tick
 * sounds. The saved place is updated only when the second finishes. Scrolling and counting depend
 * on totalRank_, so InitList has to run first.
 */
#include "src/ui/RankPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AudioManager.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/ui/PanelButtons.h"
#include "src/ui/PanelFade.h"
#include "src/ui/RankScale.h"
#include "src/ui/UIController.h"

namespace reef {

namespace {
// The rows' template under the list's content.
constexpr const char* kRowTemplate = "item_Rank";
// Seconds the own row takes to glide to one of the top four heights.
constexpr float kGlideSeconds = 0.2f;

// Summed wide and then clamped, so the total stays between 0 and INT_MAX.
int StarTotal() {
    long long total = 0;
    for (const auto& [stage, stars] : SaveData2::Instance().List_LevelStarCount()) {
        total += stars;
    }
    return static_cast<int>(std::clamp<long long>(total, 0, INT_MAX));
}
}  // namespace

void RankPanel::Reflect(engine::TypeBuilder<RankPanel>& t) {
    t.Base<UIBase>()
        .Field("RankContent", &RankPanel::RankContent)
        .Field("rankListView", &RankPanel::rankListView)
        .Field("curve", &RankPanel::curve)
        .Field("MyRank", &RankPanel::MyRank)
        .Field("btn_Close", &RankPanel::btn_Close);
}

void RankPanel::Awake() {
    UIBase::Awake();
    ClosesPanel(btn_Close.get(), this);
}

void RankPanel::OnEnable() {
    // listReady_ is set only once a list is found: a panel without one tries again at each enable,
    // while a working list is not built twice.
    if (!listReady_) {
        InitList();
    }
}

void RankPanel::InitList() {
    engine::ListView* list = rankListView.get();
    if (list == nullptr) {
        engine::log::Error("RankPanel {}: no rankListView in the template; the ranking shows only the player",
                           path());
        return;
    }
    listReady_ = true;
    // The size of the ranking is fixed for the life of the save.
    totalRank_ = SaveData::Instance().totalRank;
    if (totalRank_ <= 0) {
        engine::log::Error(
            "RankPanel: the save's totalRank is {}; a ranking needs at least one place, none is shown",
            totalRank_);
    }
    // The player can't drag the list; ScrollTo moves it, which keeps it in step with the own row.
    list->scrollEnabled = false;
    // A total of 0 or less gives an empty list. The callback captures this, so the list must not
    // ask for rows after the panel is gone.
    list->InitListView(std::max(totalRank_, 0),
                       [this](engine::ListView& lv, int64_t index) { return OnGetItemByIndex(lv, index); });
}

engine::ListViewItem* RankPanel::OnGetItemByIndex(engine::ListView& listView, int64_t index) {
    if (index < 0 || index >= totalRank_) {
        return nullptr;
    }
    engine::ListViewItem* row = listView.NewListViewItem(kRowTemplate);
    if (row == nullptr) {
        return nullptr;
    }
    auto* item = row->gameObject()->GetComponent<RankItem>();
    if (item == nullptr) {
        engine::log::Error("RankPanel: the row template \"{}\" has no RankItem", kRowTemplate);
        return row;
    }
    // The flag stays on the row, so a reused row skips Init but is still filled anew below.
    if (!row->isInitHandlerCalled) {
        item->Init();
        row->isInitHandlerCalled = true;
    }
    item->SetItemData(index, totalRank_, Flags());
    return row;
}

void RankPanel::OnEnter() {
    FadePanelIn(*this, fade_, kFadeInSeconds);
    // SetMyData reads totalRank_ and scrolls the list, so it waits out the frame in which the
    // panel is switched on.
    StartCoroutine(SetMyDataAtEndOfFrame());
}

engine::Routine RankPanel::SetMyDataAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    SetMyData();
}

void RankPanel::OnExit() {
    FadePanelOut(*this, fade_, kFadeOutSeconds);
}

std::vector<std::string> RankPanel::Flags() const {
    UIController* menu = world().FindObjectOfType<UIController>();
    return menu != nullptr ? menu->list_County : std::vector<std::string>{};
}

std::string RankPanel::FlagOf(int country) const {
    const std::vector<std::string> flags = Flags();
    if (country < 0 || static_cast<size_t>(country) >= flags.size()) {
        engine::log::Warning("RankPanel: the save's Country {} names no flag ({} flags); none is shown",
                             country, flags.size());
        // The empty name makes ShowPlayer hide the flag image.
        return {};
    }
    return flags[static_cast<size_t>(country)];
}

void RankPanel::ShowGain(bool shown) {
    RankItem* own = MyRank.get();
    if (own == nullptr) {
        return;
    }
    if (engine::GameObject* badge = own->image_Rank.get()) {
        badge->SetActive(shown);
    }
    if (engine::Text* up = own->text_Up.get()) {
        up->gameObject()->SetActive(shown);
    }
}

void RankPanel::PlaceOwnRow(float y) {
    // A glide still running would overwrite the position set here.
    glide_.Kill();
    if (auto* rt = MyRank ? dynamic_cast<engine::RectTransform*>(MyRank->transform()) : nullptr) {
        rt->SetAnchoredPosition({kOwnRowX, y});
    }
}

void RankPanel::GlideOwnRow(float y) {
    auto* rt = MyRank ? dynamic_cast<engine::RectTransform*>(MyRank->transform()) : nullptr;
    if (rt == nullptr) {
        return;
    }
    glide_.Kill();
    // Starts from where the row stands now, so a new height given mid-glide turns the movement
    // without a jump.
    glide_ = world().Service<engine::Tweens>().To<glm::vec2>(
        [rt] { return rt->anchoredPosition(); }, [rt](const glm::vec2& p) { rt->SetAnchoredPosition(p); },
        glm::vec2(kOwnRowX, y), kGlideSeconds, rt);
}

void RankPanel::ScrollTo(int64_t row, bool smoothly) {
    engine::ListView* list = rankListView.get();
    if (list == nullptr || totalRank_ <= 0) {
        return;
    }
    // Near either end the row a few places away does not exist: stop at the list's end.
    row = std::clamp<int64_t>(row, 0, totalRank_ - 1);
    if (smoothly) {
        list->SetSnapTargetItemIndex(row);
    } else {
        list->MovePanelToItemIndex(row, 0);
    }
}

void RankPanel::SetMyData() {
    SaveData& save = SaveData::Instance();
    const int total = StarTotal();
    // Stops counters from an earlier opening before they can write over the row filled below.
    rankCounter_.Kill();
    gainCounter_.Kill();
    RankItem* own = MyRank.get();
    if (own != nullptr) {
        own->ShowPlayer(save.PlayerName(), FlagOf(save.Country()), total, save.NowRank());
    }
    if (totalRank_ <= 0) {
        ShowGain(false);
        return;
    }
    const int place = PlaceFor(totalRank_, total);
    const int from = save.NowRank();
    // A smaller number is a better place, so equal or larger means nothing gained and nothing to
    // count.
    if (place >= from) {
        // No better than last time: the saved place is kept, so it never gets worse.
        ShowGain(false);
        ScrollTo(static_cast<int64_t>(totalRank_) - place - kRowsBelow, false);
        PlaceOwnRow(OwnRowY(place));
        return;
    }
    ShowGain(true);
    tempTime = 0;
    tempTime2 = 0;
    // List indices grow upward from the last place, so a place sits at totalRank_ - place: of
    // 1000, place 400 is row 600. The target lies kRowsBelow under that; the list first jumps
    // another kScrollRows down, then scrolls up to it.
    ScrollTo(static_cast<int64_t>(totalRank_) - place - kRowsBelow - kScrollRows, false);
    ScrollTo(static_cast<int64_t>(totalRank_) - place - kRowsBelow, true);
    shownPlace_ = from;
    auto& tweens = world().Service<engine::Tweens>();
    engine::Ref<RankItem> ownRef(own);
    // Going from 500 to 400, shownPlace_ counts down from 500 while the second counter runs from 0
    // to "+100", both over kCountSeconds.
    rankCounter_ = tweens
                       .To<int>([this] { return shownPlace_; }, [this](const int& v) { shownPlace_ = v; },
                                place, kCountSeconds, this)
                       .OnUpdate([this, ownRef] {
                           if (ownRef.alive()) {
                               ownRef->ShowPlace(shownPlace_);
                           }
                           if (shownPlace_ < kRowsBelow) {
                               GlideOwnRow(OwnRowY(shownPlace_));
                           } else {
                               PlaceOwnRow(OwnRowY(shownPlace_));
                           }
                       });
    // Shared because the closures below go on using the count after this function has returned.
    auto gained = std::make_shared<int>(0);
    gainCounter_ = tweens
                       .To<int>([gained] { return *gained; }, [gained](const int& v) { *gained = v; },
                                from - place, kCountSeconds, this)
                       .OnUpdate([this, ownRef, gained] {
                           if (ownRef.alive()) {
                               if (engine::Text* up = ownRef->text_Up.get()) {
                                   up->SetText("+" + std::to_string(*gained));
                               }
                           }
                           UpdateListItem();
                       })
                       .OnComplete([place, total] {
                           // Until this runs the save keeps the old place, so a later opening
                           // counts from it again. MarkChanged comes last, after both values are
                           // in.
                           SaveData& record = SaveData::Instance();
                           record.SetNowRank(place);
                           record.lastTotalStar = total;
                           record.MarkChanged();
                       });
}

void RankPanel::UpdateListItem() {
    // tempTime is the position on the curve since the count began, tempTime2 the time since the
    // last tick; SetMyData resets both.
    const float dt = static_cast<float>(time().deltaTime);
    tempTime += dt;
    tempTime2 += dt;
    const float pace = engine::EvaluateCurve(curve, tempTime);
    // A flat or broken stretch of the curve would ask for a tick every 0.1 / 0 seconds: no tick then.
    if (!(pace > 0.0f) || !std::isfinite(pace)) {
        return;
    }
    // Pace 2 ticks about every 0.05 seconds and pace 0.5 every 0.2, at most once per update.
    if (tempTime2 > 0.1f / pace) {
        AudioManager::Instance()->PlaySound(AudioType::名次);
        tempTime2 = 0;
    }
}

}  // namespace reef
