/*
 * Maps a scroll position in list units to the few rows in view and places them along one axis.
 * Dragging, snapping, springing back and coasting change pos_, and Refresh turns it into rows: it
 * recycles those outside the window, asks the factory for missing ones and positions the rest.
 * Pointer handlers set the position during a drag; afterwards Update moves it, one kind of motion
 * per frame. InitListView has to come first, since without a factory no row is made.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void ListView::Reflect(TypeBuilder<ListView>& t) {
    t.Field("arrangement", &ListView::arrangement)
        .Field("content", &ListView::content)
        .Field("viewport", &ListView::viewport)
        .Field("itemSize", &ListView::itemSize)
        .Field("itemSpacing", &ListView::itemSpacing)
        .Field("padding", &ListView::padding)
        .Field("snap", &ListView::snap)
        .Field("snapAnchor", &ListView::snapAnchor)
        .Field("snapSpeed", &ListView::snapSpeed)
        .Field("snapVelocityThreshold", &ListView::snapVelocityThreshold)
        .Field("scrollEnabled", &ListView::scrollEnabled)
        .Field("inertia", &ListView::inertia)
        .Field("decelerationRate", &ListView::decelerationRate)
        .Field("elasticity", &ListView::elasticity);
}

// Null when no content is set and this object has a plain transform; CollectTemplates then gathers
// nothing.
RectTransform* ListView::Content() const {
    if (RectTransform* c = content.get()) {
        return c;
    }
    return dynamic_cast<RectTransform*>(transform());
}

RectTransform* ListView::View() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return dynamic_cast<RectTransform*>(transform());
}

// A length of 0 makes Refresh show no rows, so a list without a laid-out viewport stays empty
// until it gets a size.
float ListView::ViewLength() const {
    RectTransform* v = View();
    if (v == nullptr) {
        return 0;
    }
    glm::vec2 s = v->size();
    return arrangement == Arrangement::LeftToRight ? s.x : s.y;
}

float ListView::ResolvedItemSize() const {
    if (itemSize > 0) {
        return itemSize;
    }
    // The map runs in name order, not child order, and templates with no length along the list are
    // passed over; 100 is the fallback.
    for (const auto& [name, tmpl] : templates_) {
        if (auto* rt = tmpl ? dynamic_cast<RectTransform*>(tmpl->transform()) : nullptr) {
            glm::vec2 s = rt->size();
            float along = arrangement == Arrangement::LeftToRight ? s.x : s.y;
            if (along > 0) {
                return along;
            }
        }
    }
    return 100.0f;
}

double ListView::Stride() const {
    // The floor of 1 keeps the divisions by the stride valid even when a negative spacing cancels
    // the row size.
    return std::max(1.0, static_cast<double>(ResolvedItemSize()) + itemSpacing);
}

double ListView::ItemCentre(int64_t index) const {
    return padding + static_cast<double>(index) * Stride() + ResolvedItemSize() * 0.5;
}

double ListView::PositionForSnap(int64_t index) const {
    // The scroll position that puts the row's centre on the snap point: with 100-unit rows, no
    // padding, a view of 400 and an anchor of 0.5, row 0 gives 50 - 200 = -150.
    return ItemCentre(index) - static_cast<double>(ViewLength()) * snapAnchor;
}

double ListView::MinPos() const {
    if (count_ <= 0) {
        return 0;
    }
    // With snapping the range may start below zero, because the first row must be able to reach
    // the snap point.
    return snap ? PositionForSnap(0) : 0.0;
}

double ListView::MaxPos() const {
    if (count_ <= 0) {
        return 0;
    }
    if (snap) {
        return PositionForSnap(count_ - 1);
    }
    // The last row has no spacing after it, so one is taken off: 10 rows of 100 with spacing 10
    // and padding 5 give 10 + 1100 - 10 = 1100, and a view of 400 leaves a range of 700.
    double total = 2.0 * padding + static_cast<double>(count_) * Stride() - itemSpacing;
    return std::max(0.0, total - ViewLength());
}

float ListView::AxisOf(glm::vec2 local) const {
    // The scroll position grows as the content follows the finger towards row 0's edge.
    switch (arrangement) {
        case Arrangement::LeftToRight:
            return -local.x;
        case Arrangement::TopToBottom:
            return local.y;
        case Arrangement::BottomToTop:
            return -local.y;
    }
    return local.y;
}

// Templates are switched off and serve only as sources for copies. A child that already carries a
// ListViewItem counts as a row, so a template must not have one.
void ListView::CollectTemplates() {
    RectTransform* c = Content();
    if (c == nullptr) {
        return;
    }
    for (Transform* child : c->children()) {
        GameObject* go = child->gameObject();
        if (go->GetComponent<ListViewItem>() != nullptr || templates_.count(go->name()) != 0) {
            continue;  // a row made earlier, or a second object of a known name
        }
        templates_[go->name()] = go;
        go->SetActive(false);
    }
}

void ListView::InitListView(int64_t count, ItemFactory factory) {
    // The factory and the templates have to be in place before the count is set, because that
    // refreshes at once and calls the factory.
    factory_ = std::move(factory);
    CollectTemplates();
    SetListItemCount(count, true);
}

void ListView::SetListItemCount(int64_t count, bool resetPosition) {
    if (count < 0) {
        log::Error("{}: a list cannot have {} rows; it is left empty", path(), count);
        count = 0;
    }
    count_ = count;
    for (auto& item : std::vector<Ref<ListViewItem>>(shown_)) {
        if (item) {
            Recycle(item.get());
        }
    }
    shown_.clear();
    if (resetPosition) {
        pos_ = MinPos();
    }
    // Needed even when the position is kept: a shorter list may end before the old position.
    pos_ = std::clamp(pos_, MinPos(), MaxPos());
    velocity_ = 0;
    snapping_ = coasting_ = false;
    Refresh();
}

// Meant to be called from the factory, which must return the row it gets: only Refresh adds it to
// shown_, and recycling works from that list. A reused row still has its old contents and its
// isInitHandlerCalled flag.
ListViewItem* ListView::NewListViewItem(const std::string& templateName) {
    if (templates_.empty()) {
        CollectTemplates();
    }
    auto& free = pool_[templateName];
    // Rows destroyed while they lay in the pool are dropped here until a live one turns up.
    while (!free.empty()) {
        Ref<ListViewItem> item = free.back();
        free.pop_back();
        if (item) {
            item->gameObject()->SetActive(true);
            return item.get();
        }
    }
    auto it = templates_.find(templateName);
    if (it == templates_.end() || !it->second) {
        log::Error("{}: no row template named \"{}\" under the list's content", path(), templateName);
        return nullptr;
    }
    GameObject* copy = world().Instantiate(it->second.get(), Content());
    if (copy == nullptr) {
        return nullptr;
    }
    auto* item = copy->GetComponent<ListViewItem>();
    if (item == nullptr) {
        item = copy->AddComponent<ListViewItem>();
    }
    item->templateName_ = templateName;
    item->list_ = this;
    copy->SetActive(true);
    return item;
}

void ListView::Recycle(ListViewItem* item) {
    // Index -1 marks a row as unassigned. The caller must also take it out of shown_, or it would
    // be both shown and free.
    item->itemIndex_ = -1;
    item->gameObject()->SetActive(false);
    pool_[item->templateName_].emplace_back(item);
}

ListViewItem* ListView::GetShownItemByItemIndex(int64_t index) const {
    for (const auto& item : shown_) {
        if (item && item->itemIndex_ == index) {
            return item.get();
        }
    }
    return nullptr;
}

std::vector<ListViewItem*> ListView::ShownItems() const {
    std::vector<ListViewItem*> out;
    for (const auto& item : shown_) {
        if (item) {
            out.push_back(item.get());
        }
    }
    // shown_ is in order of creation, so after scrolling back the earlier rows stand behind the
    // later ones.
    std::sort(out.begin(), out.end(),
              [](ListViewItem* a, ListViewItem* b) { return a->itemIndex_ < b->itemIndex_; });
    return out;
}

// Unlike SetListItemCount, this keeps the position and any running motion.
void ListView::RefreshAllShownItem() {
    for (auto& item : std::vector<Ref<ListViewItem>>(shown_)) {
        if (item) {
            Recycle(item.get());
        }
    }
    shown_.clear();
    Refresh();
}

void ListView::SetScrollPosition(double pos) {
    // Not clamped: with no drag or snap running, Update springs a position past an end back into
    // range.
    pos_ = pos;
    Refresh();
}

void ListView::Refresh() {
    std::erase_if(shown_, [](const Ref<ListViewItem>& i) { return !i; });
    const double stride = Stride();
    const double view = ViewLength();
    const float size = ResolvedItemSize();
    int64_t first = 0;
    int64_t last = -1;
    if (count_ > 0 && view > 0) {
        // With stride 100, no padding, position 250 and a view of 400, the rows are floor(2.5) = 2
        // to floor(6.5) = 6.
        first = static_cast<int64_t>(std::floor((pos_ - padding) / stride));
        last = static_cast<int64_t>(std::floor((pos_ + view - padding) / stride));
        first = std::clamp<int64_t>(first, 0, count_ - 1);
        // The lower bound of -1 leaves the range empty when the view lies wholly before the first
        // row.
        last = std::clamp<int64_t>(last, -1, count_ - 1);
        // A row whose start lies exactly on the far edge is not in view.
        if (last >= first && padding + static_cast<double>(last) * stride >= pos_ + view) {
            --last;
        }
    }
    // Walks a copy because the loop erases from shown_.
    for (auto& item : std::vector<Ref<ListViewItem>>(shown_)) {
        if (item->itemIndex_ < first || item->itemIndex_ > last) {
            Recycle(item.get());
            std::erase(shown_, item);
        }
    }
    for (int64_t i = first; i <= last; ++i) {
        if (GetShownItemByItemIndex(i) != nullptr || !factory_) {
            continue;
        }
        ListViewItem* item = factory_(*this, i);
        // A declined index is not remembered, so the factory is asked for it again at the next
        // refresh while it is in view.
        if (item == nullptr) {
            continue;
        }
        // Set only after the factory returns; inside the factory a row from NewListViewItem still
        // reports -1, so the factory must use its index argument.
        item->itemIndex_ = i;
        item->list_ = this;
        shown_.emplace_back(item);
    }
    const double snapPoint = pos_ + view * snapAnchor;
    for (const auto& item : shown_) {
        auto* rt = dynamic_cast<RectTransform*>(item->transform());
        double start = padding + static_cast<double>(item->itemIndex_) * stride;
        double offset = start - pos_ + size * 0.5;  // row centre from the viewport's start edge
        item->distance_ = static_cast<float>(ItemCentre(item->itemIndex_) - snapPoint);
        if (rt == nullptr) {
            continue;
        }
        // Only the values along the list are replaced; the template's anchors, pivot and position
        // across it stay as they are.
        glm::vec2 amin = rt->anchorMin();
        glm::vec2 amax = rt->anchorMax();
        glm::vec2 pivot = rt->pivot();
        glm::vec2 ap = rt->anchoredPosition();
        if (arrangement == Arrangement::LeftToRight) {
            amin.x = amax.x = 0;
            pivot.x = 0.5f;
            ap.x = static_cast<float>(offset);
        } else if (arrangement == Arrangement::TopToBottom) {
            // Anchored to the top edge with y upwards, so the offset is negated: row 3 with stride
            // 110, size 100 and position 250 has offset 330 - 250 + 50 = 130 and goes to y = -130.
            amin.y = amax.y = 1;
            pivot.y = 0.5f;
            ap.y = static_cast<float>(-offset);
        } else {
            amin.y = amax.y = 0;
            pivot.y = 0.5f;
            ap.y = static_cast<float>(offset);
        }
        // Each of these setters re-places the row's whole subtree, and this runs nearly every
        // frame, so unchanged values are skipped.
        if (rt->anchorMin() != amin) {
            rt->SetAnchorMin(amin);
        }
        if (rt->anchorMax() != amax) {
            rt->SetAnchorMax(amax);
        }
        if (rt->pivot() != pivot) {
            rt->SetPivot(pivot);
        }
        rt->SetAnchoredPosition(ap);
    }
}

int64_t ListView::CurSnapNearestItemIndex() const {
    if (count_ <= 0) {
        return -1;
    }
    double snapPoint = pos_ + static_cast<double>(ViewLength()) * snapAnchor;
    // Inverts ItemCentre: with size 100, stride 110, no padding and a snap point at 450, (450 -
    // 50) / 110 = 3.64 rounds to row 4, whose centre at 490 is closer than row 3's at 380.
    double index = std::round((snapPoint - padding - ResolvedItemSize() * 0.5) / Stride());
    return std::clamp<int64_t>(static_cast<int64_t>(index), 0, count_ - 1);
}

void ListView::MovePanelToItemIndex(int64_t index, float offset) {
    if (count_ <= 0) {
        return;
    }
    index = std::clamp<int64_t>(index, 0, count_ - 1);
    // The clamp wins over the offset near the ends: without snapping, row 0 with offset 50 asks
    // for -50 and gets 0.
    pos_ = std::clamp(padding + static_cast<double>(index) * Stride() - offset, MinPos(), MaxPos());
    velocity_ = 0;
    snapping_ = coasting_ = false;
    snapTarget_ = -1;
    Refresh();
}

void ListView::SetSnapTargetItemIndex(int64_t index) {
    if (count_ <= 0) {
        return;
    }
    snapTarget_ = std::clamp<int64_t>(index, 0, count_ - 1);
    // Only records the target; Update does the moving. It works with `snap` off too.
    snapping_ = true;
    velocity_ = 0;
}

void ListView::FinishSnap(int64_t index) {
    pos_ = PositionForSnap(index);
    snapping_ = coasting_ = false;
    snapTarget_ = -1;
    velocity_ = 0;
    Refresh();
    // Notified last, so a handler sees the final rows and may start another move without it being
    // overwritten.
    onSnapItemFinished.Invoke(index);
}

void ListView::FinishSnapImmediately() {
    if (count_ <= 0) {
        return;
    }
    FinishSnap(snapping_ && snapTarget_ >= 0 ? snapTarget_ : CurSnapNearestItemIndex());
}

void ListView::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!scrollEnabled || v == nullptr) {
        return;
    }
    dragging_ = true;
    snapping_ = coasting_ = false;
    snapTarget_ = -1;
    velocity_ = 0;
    dragStartPos_ = pos_;
    // Starts the velocity measurement here, so movement from before the drag does not count.
    prevPos_ = pos_;
    pointerStart_ = AxisOf(
        v->ScreenToLocal(data.pressPosition));  // from the press: the content follows the finger exactly
    onBeginDrag.Invoke();
}

void ListView::OnDrag(PointerEventData& data) {
    RectTransform* v = View();
    if (!dragging_ || v == nullptr) {
        return;
    }
    // Measured from the start of the drag rather than added up per event, so the damping past an
    // end does not accumulate.
    double want = dragStartPos_ + (AxisOf(v->ScreenToLocal(data.position)) - pointerStart_);
    // Past either end the list follows the finger less and less.
    double lo = MinPos();
    double hi = MaxPos();
    float view = ViewLength();
    if (want < lo) {
        want = lo + RubberDelta(static_cast<float>(want - lo), view);
    } else if (want > hi) {
        want = hi + RubberDelta(static_cast<float>(want - hi), view);
    }
    pos_ = want;
    Refresh();
}

void ListView::OnEndDrag(PointerEventData&) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    // Set without inertia too, since coasting is what lets Update begin a snap after the release.
    coasting_ = true;
    if (!inertia) {
        velocity_ = 0;
    }
    onEndDrag.Invoke();
}

void ListView::OnDisable() {
    // Later drag events are ignored from here on, and onEndDrag is not invoked.
    dragging_ = false;
    velocity_ = 0;
}

void ListView::Update() {
    double dt = time().unscaledDeltaTime;
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        if (inertia) {
            double fresh = (pos_ - prevPos_) / dt;
            // Blends towards the latest speed, by 0.2 at a dt of 0.02 and fully from 0.1 up. A
            // finger held still lets the velocity die away, so releasing it then does not fling
            // the list.
            velocity_ += (fresh - velocity_) * std::min(1.0, dt * 10.0);
        }
        prevPos_ = pos_;
        return;
    }
    double lo = MinPos();
    double hi = MaxPos();
    bool moved = false;
    if (snapping_ && snapTarget_ >= 0) {
        double target = PositionForSnap(snapTarget_);
        double d = target - pos_;
        // Covers a share of the remaining distance, but at least 100 units per second so that it
        // arrives. With snapSpeed 10 and dt 0.02 the share is 0.18: 300 units away moves 54, while
        // 5 away moves the minimum of 2.
        double step = std::max(std::abs(d) * (1.0 - std::exp(-snapSpeed * dt)), 100.0 * dt);
        if (std::abs(d) <= std::max(step, 0.5)) {
            FinishSnap(snapTarget_);
            return;
        }
        pos_ += d > 0 ? step : -step;
        moved = true;
    } else if (pos_ < lo || pos_ > hi) {
        // Spring back from past an end.
        float v = static_cast<float>(velocity_);
        double bound = pos_ < lo ? lo : hi;
        // Only the distance past the end goes through float, so precision holds at very large
        // positions.
        pos_ =
            SmoothDamp(static_cast<float>(pos_ - bound), 0.0f, v, elasticity, static_cast<float>(dt)) + bound;
        velocity_ = v;
        if (std::abs(pos_ - bound) < 0.01) {
            pos_ = bound;
            velocity_ = 0;
        }
        moved = true;
    } else if (velocity_ != 0) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.135, 1000 falls to 135.
        velocity_ *= std::pow(static_cast<double>(decelerationRate), dt);
        if (std::abs(velocity_) < 1) {
            velocity_ = 0;
        }
        pos_ += velocity_ * dt;
        moved = true;
    }
    if (snap && coasting_ && !snapping_ && pos_ >= lo && pos_ <= hi &&
        std::abs(velocity_) < snapVelocityThreshold) {
        // Snapping waits until the list is slow and back within its range, so the spring finishes
        // first; the approach begins in the next frame.
        velocity_ = 0;
        snapTarget_ = CurSnapNearestItemIndex();
        snapping_ = snapTarget_ >= 0;
        coasting_ = false;
    } else if (!snap && coasting_ && velocity_ == 0 && pos_ >= lo && pos_ <= hi) {
        coasting_ = false;
    }
    (void)moved;
    // Every frame: the viewport may have been resized, or rows made before the first layout.
    Refresh();
}

}  // namespace engine
