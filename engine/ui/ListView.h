#pragma once
// A scrolling list of practically any length in which only the rows in view
// exist: rows come from a factory by index, are made from named templates
// and go back to a pool when they scroll out. Optional snapping brings the
// row nearest the snap point to it after a drag, with begin-drag and
// snap-finished notifications. Positions are kept in double precision, so
// two billion rows still scroll exactly.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ListView;

// Added to every row a list view makes.
class ListViewItem : public Component {
public:
    int64_t itemIndex() const { return itemIndex_; }
    const std::string& templateName() const { return templateName_; }
    // Signed distance of the row's centre from the snap point along the list (towards later rows positive).
    float distanceWithViewPortSnapCenter() const { return distance_; }
    // The factory may run its one-time set-up when this is false, then set it.
    bool isInitHandlerCalled = false;
    ListView* parentListView() const { return list_.get(); }

private:
    friend class ListView;
    int64_t itemIndex_ = -1;
    std::string templateName_;
    float distance_ = 0;
    Ref<ListView> list_;
};

class ListView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Where row 0 sits: at the left, at the top, or at the bottom (a ranking whose best is at the top).
    enum class Arrangement { LeftToRight, TopToBottom, BottomToTop };
    // Makes (or declines, with null) the row for an index, through NewListViewItem.
    using ItemFactory = std::function<ListViewItem*(ListView&, int64_t)>;

    Arrangement arrangement = Arrangement::TopToBottom;
    Ref<RectTransform> content;   // holds the templates and the rows; this object when empty
    Ref<RectTransform> viewport;  // the visible window; this object when empty
    float itemSize = 0;           // along the list; 0 takes the first template's size
    float itemSpacing = 0;
    float padding = 0;  // before the first and after the last row
    bool snap = false;
    float snapAnchor = 0.5f;  // the snap point, as a fraction of the viewport from its start edge
    float snapSpeed = 10.0f;  // approach rate per second
    float snapVelocityThreshold = 100.0f;  // units per second below which a coasting list snaps
    bool scrollEnabled = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;

    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;
    UiEvent<int64_t> onSnapItemFinished;

    void InitListView(int64_t count, ItemFactory factory);
    void SetListItemCount(int64_t count, bool resetPosition = true);
    int64_t itemCount() const { return count_; }
    // A row from the template child of `content` with that name (reused when one is free); null (logged) when
    // there is none.
    ListViewItem* NewListViewItem(const std::string& templateName);

    // Puts row `index` so that its start edge is `offset` units from the viewport's start edge.
    void MovePanelToItemIndex(int64_t index, float offset);
    // Scrolls smoothly until row `index` sits on the snap point.
    void SetSnapTargetItemIndex(int64_t index);
    // Ends a running snap at its target (or snaps to the nearest row) at once, and notifies.
    void FinishSnapImmediately();
    // The row nearest the snap point; -1 for an empty list.
    int64_t CurSnapNearestItemIndex() const;
    bool isSnapping() const { return snapping_; }
    bool isDragging() const { return dragging_; }

    ListViewItem* GetShownItemByItemIndex(int64_t index) const;
    std::vector<ListViewItem*> ShownItems() const;
    // Asks the factory again for every shown row.
    void RefreshAllShownItem();

    // Distance from the list's start to the viewport's start edge.
    double scrollPosition() const { return pos_; }
    void SetScrollPosition(double pos);
    float velocity() const { return static_cast<float>(velocity_); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ListView>& t);

private:
    RectTransform* Content() const;
    RectTransform* View() const;
    float ViewLength() const;
    double Stride() const;
    float ResolvedItemSize() const;
    double ItemCentre(int64_t index) const;
    double PositionForSnap(int64_t index) const;
    double MinPos() const;
    double MaxPos() const;
    float AxisOf(glm::vec2 local) const;
    void CollectTemplates();
    void Refresh();
    void Recycle(ListViewItem* item);
    void FinishSnap(int64_t index);

    ItemFactory factory_;
    int64_t count_ = 0;
    double pos_ = 0;
    double velocity_ = 0;
    double prevPos_ = 0;
    bool dragging_ = false;
    bool coasting_ = false;  // released from a drag and not yet snapped
    bool snapping_ = false;
    int64_t snapTarget_ = -1;
    double dragStartPos_ = 0;
    float pointerStart_ = 0;
    std::map<std::string, Ref<GameObject>> templates_;
    std::map<std::string, std::vector<Ref<ListViewItem>>> pool_;
    std::vector<Ref<ListViewItem>> shown_;
};

template <>
struct EnumNames<ListView::Arrangement> {
    static constexpr std::array<std::pair<const char*, ListView::Arrangement>, 3> names{{
        {"leftToRight", ListView::Arrangement::LeftToRight},
        {"topToBottom", ListView::Arrangement::TopToBottom},
        {"bottomToTop", ListView::Arrangement::BottomToTop},
    }};
};
REEF_UI_NAMED_ENUM_IO(ListView::Arrangement);

}  // namespace engine
