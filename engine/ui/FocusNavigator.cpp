/*
 * Moves a focus between pressable widgets and presses the focused one. Update turns keys, pad and
 * stick into steps for Move, which scores Candidates, and into Submit, which presses through the
 * UiSystem. The stored focus is only a reference: focused() tests it again at each use, so a
 * widget that gets hidden or covered stops counting without being cleared. `shown_` decides
 * whether a step acts or merely reveals the ring, and `picked_` whether a late default may still
 * take the focus over.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/PointerEvents.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

using canvas_walk::NodeState;

namespace {

// Whether a player could press this object at all: an interactable selectable, or anything
// listening for clicks.
bool Pressable(GameObject* go) {
    // An enabled Selectable decides alone: while it is not interactable, click handlers on the
    // same object do not make it pressable.
    if (auto* s = go->GetComponent<Selectable>(); s != nullptr && s->isActiveAndEnabled()) {
        return s->IsInteractable();
    }
    for (IPointerClickHandler* h : go->GetComponents<IPointerClickHandler>()) {
        // The handler interface knows nothing of enabling, so the cast goes across to the
        // Component side of the same object.
        auto* c = dynamic_cast<Component*>(h);
        if (c != nullptr && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Where a finger presses it: the centre of its rect, as UiSystem::Click takes it.
glm::vec2 CentreOf(GameObject* go) {
    // The zero fallback is not met in this file: callers pass widgets whose RectTransform
    // IsFocusable has already checked.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    return rt != nullptr ? rt->LocalToScreen(rt->rect().center()) : glm::vec2(0.0f);
}

UiRect RectOf(GameObject* go) {
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    return rt != nullptr ? rt->screenRect() : UiRect{};
}

// Any widget straight ahead beats every one off to the side.
constexpr float kBeyondAhead = 1e6f;

// Screen y grows upward here, so Up is +1.
glm::vec2 Unit(FocusNavigator::Direction d) {
    switch (d) {
        case FocusNavigator::Direction::Up:
            return {0, 1};
        case FocusNavigator::Direction::Down:
            return {0, -1};
        case FocusNavigator::Direction::Left:
            return {-1, 0};
        case FocusNavigator::Direction::Right:
            return {1, 0};
    }
    return {0, 0};
}

}  // namespace

// Repeating the current scope keeps focus and default, so this may be called each frame. On a
// change the default is dropped, so SetDefault has to come after SetScope. `shown_` survives,
// which lets Update put the ring on a widget of the new scope.
void FocusNavigator::SetScope(GameObject* scope, bool on) {
    if (scope != scope_.get()) {
        scope_ = scope;
        // A new scope starts from its own default.
        focused_.reset();
        default_.reset();
    }
    on_ = on;
}

bool FocusNavigator::InScope(GameObject* go) const {
    GameObject* scope = scope_.get();
    return scope == nullptr || go == scope || go->transform()->IsChildOf(scope->transform());
}

// Accepts null, which focused() and PickDefault rely on. The raycast comes last, after the tests
// that need only the widget and its ancestors.
bool FocusNavigator::IsFocusable(GameObject* go) {
    if (go == nullptr || !go->activeInHierarchy() || !InScope(go) || !Pressable(go)) {
        return false;
    }
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (rt == nullptr) {
        return false;
    }
    // What the canvas walk would carry down to it: groups and masks of every ancestor.
    std::vector<GameObject*> chain;
    for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
        chain.push_back(t->gameObject());
    }
    NodeState st;
    // Collected from the widget up, but walked from the root down, because each ancestor's state
    // builds on its parent's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto* at = dynamic_cast<RectTransform*>((*it)->transform());
        if (at == nullptr) {
            continue;
        }
        // A zero scale anywhere above flattens the widget to nothing, so there is nothing to
        // press.
        const glm::vec3 scale = at->lossyScale();
        if (scale.x == 0 || scale.y == 0) {
            return false;
        }
        st = canvas_walk::Enter(*it, st);
        // A mask clips what lies under it, so the widget's own mask is left out of its own test.
        if (*it != go) {
            st = canvas_walk::ApplyMask(*it, at, st);
        }
    }
    if (st.blocked || st.alpha <= 0.01f) {
        return false;
    }
    const UiRect r = rt->screenRect();
    const glm::vec2 c = CentreOf(go);
    const Screen& screen = world_.screen();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(screen.width) ||
        c.y > static_cast<float>(screen.height)) {
        return false;
    }
    if (st.clipped && !st.clip.Contains(c)) {
        return false;
    }
    // Both sides must be large: on a 1000x500 screen a 900x450 widget is a background, while a
    // 1000x100 bar can still be focused.
    if (r.width >= kBackgroundShare * static_cast<float>(screen.width) &&
        r.height >= kBackgroundShare * static_cast<float>(screen.height)) {
        return false;
    }
    // The hit may be a child, such as a button's label. Anything else on top means the widget is
    // covered at the point where Press would land.
    GameObject* hit = ui_.Raycast(c);
    return hit != nullptr && (hit == go || hit->transform()->IsChildOf(go->transform()));
}

std::vector<GameObject*> FocusNavigator::Candidates() {
    std::vector<GameObject*> out;
    for (Canvas* canvas : ui_.SortedCanvases()) {
        canvas_walk::WalkCanvas(*canvas,
                                [&](GameObject* go, RectTransform&, const NodeState& st, const NodeState&) {
                                    // The state carried by the walk rules out blocked and faded
                                    // nodes before IsFocusable climbs the ancestors and casts a
                                    // ray for each one left.
                                    if (st.blocked || st.alpha <= 0.01f) {
                                        return false;
                                    }
                                    if (Pressable(go) && IsFocusable(go)) {
                                        out.push_back(go);
                                    }
                                    return true;
                                });
    }
    // A pressable row holding a button of its own: the button is what the player means.
    std::erase_if(out, [&out](GameObject* go) {
        return std::any_of(out.begin(), out.end(), [go](GameObject* other) {
            return other != go && other->transform()->IsChildOf(go->transform());
        });
    });
    return out;
}

// A failed test leaves `focused_` as it is, so a widget covered while the ring is hidden has the
// focus again once uncovered.
GameObject* FocusNavigator::focused() {
    GameObject* go = focused_.get();
    return IsFocusable(go) ? go : nullptr;
}

GameObject* FocusNavigator::PickDefault() {
    if (GameObject* preferred = default_.get(); IsFocusable(preferred)) {
        return preferred;
    }
    // Reading order: the top row first, left to right within it.
    GameObject* best = nullptr;
    glm::vec2 bestAt{0.0f};
    constexpr float kRow = 40.0f;
    for (GameObject* go : Candidates()) {
        const glm::vec2 at = CentreOf(go);
        // Centres within 40 pixels in height count as one row. After (300, 500), a widget at (100,
        // 480) wins as further left in the same row; one at (50, 400) is 80 lower and loses.
        const bool higherRow = best == nullptr || at.y > bestAt.y + kRow;
        const bool sameRowLeft = best != nullptr && std::fabs(at.y - bestAt.y) <= kRow && at.x < bestAt.x;
        if (higherRow || sameRowLeft) {
            best = go;
            bestAt = at;
        }
    }
    return best;
}

bool FocusNavigator::NudgeSlider(GameObject* go, Direction d) {
    auto* slider = go != nullptr ? go->GetComponent<Slider>() : nullptr;
    if (slider == nullptr || (d != Direction::Left && d != Direction::Right)) {
        return false;
    }
    const float range = slider->maxValue() - slider->minValue();
    // A range of 0 to 10 moves by 0.5 a step, or by 1 with whole numbers.
    const float step = slider->wholeNumbers ? 1.0f : range / 20.0f;
    // Right raises the value and Left lowers it, except on a RightToLeft slider, where both flip.
    const float sign =
        (d == Direction::Right) == (slider->direction != Slider::Direction::RightToLeft) ? 1.0f : -1.0f;
    slider->SetValue(std::clamp(slider->value() + sign * step, slider->minValue(), slider->maxValue()));
    // True even at the end of the range, so Left and Right never leave a slider; Up and Down do.
    return true;
}

bool FocusNavigator::Move(Direction d) {
    GameObject* current = focused();
    // With the ring hidden, a step only reveals it, on the old focus if that still holds or on the
    // default, and moves nothing.
    if (current == nullptr || !shown_) {
        // The first step shows where the focus is.
        shown_ = true;
        if (current == nullptr) {
            focused_ = PickDefault();
            picked_ = true;
        }
        return focused_.alive();
    }
    if (NudgeSlider(current, d)) {
        return true;
    }
    const glm::vec2 from = CentreOf(current);
    const UiRect fromRect = RectOf(current);
    const glm::vec2 way = Unit(d);
    const bool sideways = d == Direction::Left || d == Direction::Right;
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : Candidates()) {
        if (go == current) {
            continue;
        }
        const glm::vec2 delta = CentreOf(go) - from;
        const float along = glm::dot(delta, way);
        // Drops widgets behind or level with the focus; the one pixel absorbs rounding between
        // neighbours in a row.
        if (along <= 1.0f) {
            continue;
        }
        // The cross product with a unit vector gives the distance off the line of travel; for
        // Right it is the height difference.
        const float aside = std::fabs(delta.x * way.y - delta.y * way.x);
        // What lies straight ahead (overlapping the focused widget across the way) comes first,
        // nearest first; past that, nearer but far to the side loses to straighter.
        const UiRect r = RectOf(go);
        const bool ahead = sideways ? r.y < fromRect.yMax() && fromRect.y < r.yMax()
                                    : r.x < fromRect.xMax() && fromRect.x < r.xMax();
        // A widget 300 ahead scores 300. Without overlap, 100 along and 20 aside adds 150 to the
        // million, and 50 along and 60 aside adds 200, so the straighter one wins.
        const float score = ahead ? along : kBeyondAhead + along + 2.5f * aside;
        // Strictly less, so on a tie the widget drawn earlier stays.
        if (score < bestScore) {
            bestScore = score;
            best = go;
        }
    }
    if (best == nullptr) {
        return false;
    }
    focused_ = best;
    // From here the focus is the player's, and Update no longer hands it to a late default.
    picked_ = false;
    return true;
}

bool FocusNavigator::Submit() {
    GameObject* current = focused();
    // Enter with no visible ring only reveals it, so the player does not press a widget without
    // seeing which.
    if (current == nullptr || !shown_) {
        shown_ = true;
        if (current == nullptr) {
            focused_ = PickDefault();
            picked_ = true;
        }
        return false;
    }
    return Press(current);
}

bool FocusNavigator::Press(GameObject* widget) {
    // The raycast inside this test is what ensures that a press at the centre reaches the widget
    // or one of its children.
    if (!IsFocusable(widget)) {
        return false;
    }
    const glm::vec2 at = CentreOf(widget);
    ui_.InjectPress(at);
    ui_.InjectRelease(at);
    return true;
}

bool FocusNavigator::Repeats(bool held, int slot) {
    const auto i = static_cast<size_t>(slot);
    if (!held) {
        heldFor_[i] = 0;
        nextRepeat_[i] = 0;
        return false;
    }
    // Zero held time means the button was up until now, so this must be read before the frame's
    // time is added.
    const bool first = heldFor_[i] == 0;
    // The tiny minimum keeps the time above zero on a frame of zero length; otherwise the next
    // frame would count as a first press again.
    heldFor_[i] += std::max(world_.time().unscaledDeltaTime, 1e-6);
    if (first) {
        nextRepeat_[i] = kRepeatDelay;
        return true;
    }
    if (heldFor_[i] >= nextRepeat_[i]) {
        // Counted from the due time, not from now, so long frames do not slow the rate. With 0.15
        // s frames steps fall at 0.15, 0.45 (due 0.4) and 0.60 (due 0.52).
        nextRepeat_[i] += kRepeatInterval;
        return true;
    }
    return false;
}

void FocusNavigator::Update() {
    const Input& in = world_.input();
    if (in.GetMouseButtonDown(0)) {
        shown_ = false;
    }
    if (!on_) {
        // Clearing the timers while off makes a direction still held when the focus comes back on
        // count as a fresh press.
        for (int i = 0; i < 4; ++i) {
            Repeats(false, i);
        }
        return;
    }
    const glm::vec2 stick = in.leftStick();
    // At most one axis leans: an exact diagonal such as (0.6, 0.6) goes to X, since only Y needs
    // to be strictly larger.
    const bool leanX = std::fabs(stick.x) >= kStickLean && std::fabs(stick.x) >= std::fabs(stick.y);
    const bool leanY = std::fabs(stick.y) >= kStickLean && std::fabs(stick.y) > std::fabs(stick.x);
    // Pressed this frame counts too: a quick tap can go down and up between two frames.
    auto key = [&in](const char* name) { return in.GetKey(name) || in.GetKeyDown(name); };
    auto pad = [&in](GamepadButton b) { return in.GetPadButton(b) || in.GetPadButtonDown(b); };
    // The order must match Direction: the index is both the repeat slot and the value cast for
    // Move.
    const bool held[4] = {
        key("up") || pad(GamepadButton::DpadUp) || (leanY && stick.y > 0),
        key("down") || pad(GamepadButton::DpadDown) || (leanY && stick.y < 0),
        key("left") || pad(GamepadButton::DpadLeft) || (leanX && stick.x < 0),
        key("right") || pad(GamepadButton::DpadRight) || (leanX && stick.x > 0),
    };
    for (int i = 0; i < 4; ++i) {
        if (Repeats(held[i], i)) {
            Move(static_cast<Direction>(i));
        }
    }
    // Runs after the moves, so Enter in the same frame presses the newly focused widget. Only the
    // down edge counts; holding does not repeat.
    if (in.GetKeyDown("return") || in.GetKeyDown("keypad enter") || in.GetPadButtonDown(GamepadButton::A)) {
        Submit();
    }
    // A panel that opened or closed under a shown focus takes it to its own default; a default
    // that shows up late (a button that appears after the panel's animation) takes over a focus
    // the player has not moved yet.
    if (shown_ && focused() == nullptr) {
        // May find nothing; the condition then holds again next frame and the pick is retried.
        focused_ = PickDefault();
        picked_ = true;
    } else if (shown_ && picked_ && focused_.get() != default_.get() && IsFocusable(default_.get())) {
        focused_ = default_.get();
    }
}

void FocusNavigator::AppendRing(UiDrawList& list) {
    if (!shown_ || !on_) {
        return;
    }
    GameObject* go = focused();
    auto* rt = go != nullptr ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    if (rt == nullptr) {
        return;
    }
    const UiRect r = rt->screenRect();
    // One up to a height of 720, then in proportion: 2 at 1440.
    const float scale = std::max(1.0f, static_cast<float>(world_.screen().height) / 720.0f);
    auto frame = [&](float outset, float thickness, glm::vec4 colour) {
        const glm::vec2 lo = r.min() - glm::vec2(outset);
        const glm::vec2 hi = r.max() + glm::vec2(outset);
        auto bar = [&](glm::vec2 a, glm::vec2 b) {
            UiQuad q;
            q.corners[0] = {a.x, a.y};
            q.corners[1] = {b.x, a.y};
            q.corners[2] = {b.x, b.y};
            q.corners[3] = {a.x, b.y};
            q.color = colour;
            list.quads.push_back(q);
        };
        // The horizontal bars own the corners and the vertical ones fit between them, so the
        // translucent edge is not blended twice there.
        bar({lo.x, lo.y}, {hi.x, lo.y + thickness});
        bar({lo.x, hi.y - thickness}, {hi.x, hi.y});
        bar({lo.x, lo.y + thickness}, {lo.x + thickness, hi.y - thickness});
        bar({hi.x - thickness, lo.y + thickness}, {hi.x, hi.y - thickness});
    };
    // At scale 1 the dark edge covers 8 to 6 pixels outside the rect and the amber 6 to 2, so they
    // meet without overlap and leave a 2 pixel gap.
    frame(8.0f * scale, 2.0f * scale, glm::vec4(0.05f, 0.08f, 0.12f, 0.85f));
    frame(6.0f * scale, 4.0f * scale, kRingColour);
}

}  // namespace engine
