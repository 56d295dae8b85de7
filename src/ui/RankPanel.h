#pragma once
// The world ranking: a recycling list of made-up rivals around the player's
// place, the player's own row over it and, when stars have moved the player up
// since the last visit, a count-up to the new place with a ticking sound while
// the list scrolls there. The new place is saved when the count ends.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "src/ui/RankItem.h"
#include "src/ui/UIBase.h"

namespace reef {

class RankPanel : public UIBase {
public:
    // Seconds of the count-up and of the entry fade.
    static constexpr float kCountSeconds = 1.5f;
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.01f;
    // Rows the list starts below the new place when it scrolls there, and the rows kept
    // under the place at rest.
    static constexpr int kScrollRows = 50;
    static constexpr int kRowsBelow = 5;
    static constexpr float kOwnRowX = 20.0f;

    // --- set in the template ---
    engine::Ref<engine::Transform> RankContent;
    engine::Ref<engine::ListView> rankListView;
    // The ticking pace: keys of (seconds into the count, ticks per 0.1 s).
    std::vector<glm::vec2> curve;
    engine::Ref<RankItem> MyRank;
    engine::Ref<engine::Button> btn_Close;

    float tempTime = 0;
    float tempTime2 = 0;

    void Awake() override;
    void OnEnable() override;
    void OnEnter() override;
    void OnExit() override;
    void OnPause() override {}
    void OnResume() override {}

    // The list's row factory.
    engine::ListViewItem* OnGetItemByIndex(engine::ListView& listView, int64_t index);
    // Shows the player's row and place, counting up to it when it improved.
    void SetMyData();
    // One step of the ticking sound.
    void UpdateListItem();

    // Whether a count-up is running.
    bool counting() const { return rankCounter_.IsActive() || gainCounter_.IsActive(); }

    static void Reflect(engine::TypeBuilder<RankPanel>& t);

private:
    engine::Routine SetMyDataAtEndOfFrame();
    void InitList();
    void ShowGain(bool shown);
    void PlaceOwnRow(float y);
    void GlideOwnRow(float y);
    void ScrollTo(int64_t row, bool smoothly);
    std::vector<std::string> Flags() const;
    std::string FlagOf(int country) const;

    bool listReady_ = false;
    int totalRank_ = 0;
    int shownPlace_ = 0;
    engine::Tween fade_;
    engine::Tween rankCounter_;
    engine::Tween gainCounter_;
    engine::Tween glide_;
};

}  // namespace reef
