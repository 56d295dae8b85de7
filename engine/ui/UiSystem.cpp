/*
 * Runs a world's interface: it lays out the root canvases, turns mouse state into pointer events,
 * and gathers the quads to draw. In the input phase RunPhase updates the layout, works out which
 * of press, move and release happened, and passes them to PointerDown, PointerMove and PointerUp.
 * Those find their target with Raycast and send events to the nearest active handler at or above
 * it. BuildDrawList and Raycast walk the same sorted canvases, one forwards and one backwards, so
 * what is drawn on top is hit first. Injected gestures take the same path but keep their own
 * Pointer, so they never mix with the mouse's state.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
using namespace canvas_walk;

// The nearest object from `go` upwards with an active component implementing H.
template <typename H>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (H* h : t->gameObject()->GetComponents<H>()) {
            // H is a handler interface and need not derive from Component, so the cast across is
            // how the enabled state is reached. A disabled component is passed over and the search
            // goes on upwards.
            auto* c = dynamic_cast<Component*>(h);
            if (c != nullptr && c->isActiveAndEnabled()) {
                return t->gameObject();
            }
        }
    }
    return nullptr;
}

// The reference is resolved at the moment of sending, because an earlier handler may have removed
// the object; an empty reference sends nothing.
template <typename Handler, typename Call>
void Send(const Ref<GameObject>& target, Call&& call) {
    if (GameObject* go = target.get()) {
        ExecutePointerEvent<Handler>(go, call);
    }
}

}  // namespace

// The world is given a plain pointer to this system, so the destructor has to take it out again
// from the same phase.
UiSystem::UiSystem(World& world) : world_(world), sprites_(world) {
    world_.AddSystem(FramePhase::Input, this);
}

UiSystem::~UiSystem() {
    world_.RemoveSystem(FramePhase::Input, this);
}

// Loads on first use. The flag is set before loading, so a font that fails to load is not tried
// again on each call, and the Font object exists from then on, which keeps the returned reference
// valid. The settings replace the default paths only where an Environment service exists.
Font& UiSystem::font() {
    if (!fontTried_) {
        fontTried_ = true;
        font_ = std::make_unique<Font>();
        std::string path = Font::kDefaultPath;
        std::string icons = Font::kIconPath;
        if (auto* env = world_.FindService<Environment>()) {
            path = env->settings.GetString("uiFont", path);
            icons = env->settings.GetString("uiIconFont", icons);
        }
        font_->Load(path);
        font_->LoadFallback(icons);
    }
    return *font_;
}

// Registering twice is harmless: a second entry would have the canvas laid out and drawn twice.
void UiSystem::RegisterCanvas(Canvas* canvas) {
    for (const auto& c : canvases_) {
        if (c.get() == canvas) {
            return;
        }
    }
    canvases_.emplace_back(canvas);
}

// Also sweeps out references whose canvas is already gone.
void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& c : canvases_) {
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c.get());
        }
    }
    // The sort is stable, so canvases of equal order stay in the order registered: A, B, C with
    // orders 1, 0, 1 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// With no Environment service the last scale stands; with the service but no such key it goes back
// to 1.
void UiSystem::ReadInterfaceScale() {
    const auto* env = world_.FindService<Environment>();
    if (env == nullptr) {
        return;
    }
    const nlohmann::json& values = env->settings.values();
    const auto it = values.find(kInterfaceScaleKey);
    if (it == values.end()) {
        interfaceScale_ = 1.0f;
        return;
    }
    const bool number = it->is_number() && std::isfinite(it->get<double>());
    const float wanted = number ? static_cast<float>(it->get<double>()) : 1.0f;
    // A setting of 2.0 becomes 1.5 and one of 0.5 becomes 0.8, while text such as "big" counts as
    // 1.0; all three are warned about.
    interfaceScale_ = std::clamp(wanted, kMinInterfaceScale, kMaxInterfaceScale);
    // The raw value is compared with the one last reported, so an unchanged bad setting logs once
    // though this runs at each layout, and a different bad value logs again.
    if ((!number || interfaceScale_ != wanted) && *it != reportedScale_) {
        reportedScale_ = *it;
        log::Warning("setting \"{}\" = {} is not a number from {} to {}; the interface is drawn at {}",
                     kInterfaceScaleKey, it->dump(), kMinInterfaceScale, kMaxInterfaceScale, interfaceScale_);
    }
}

void UiSystem::UpdateLayout() {
    const Screen& screen = world_.screen();
    ReadInterfaceScale();
    for (Canvas* canvas : SortedCanvases()) {
        // The canvas takes its size first, since everything below is laid out inside it.
        canvas->FitScreen(screen.width, screen.height, interfaceScale_);
        // Fitters size from their content (children first), then groups place top-down.
        std::vector<GameObject*> order;
        // Walks depth first with its own stack, listing parents before their children.
        std::vector<GameObject*> stack{canvas->gameObject()};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // Its children are never pushed, so the whole inactive branch stays out of layout.
            if (!go->activeInHierarchy()) {
                continue;
            }
            order.push_back(go);
            const auto& kids = go->transform()->children();
            // Pushed in reverse so the first child is popped first. Root A with children B and C,
            // where B holds D, gives A, B, D, C.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                stack.push_back((*it)->gameObject());
            }
        }
        // Read backwards the same list has children before parents (C, D, B, A), so a fitter
        // measures content that has already been sized.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            for (ContentSizeFitter* f : (*it)->GetComponents<ContentSizeFitter>()) {
                if (f->isActiveAndEnabled()) {
                    f->SetLayout();
                }
            }
        }
        for (GameObject* go : order) {
            for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
                if (g->isActiveAndEnabled()) {
                    g->SetLayout();
                }
            }
        }
    }
}

// Lays out again before drawing, so changes made since the input phase show in this list.
void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    UpdateLayout();
    std::vector<UiQuad> scratch;
    for (Canvas* canvas : SortedCanvases()) {
        UiDrawContext ctx{*this, canvas->scaleFactor()};
        WalkCanvas(*canvas, [&](GameObject* go, RectTransform& rt, const NodeState& st, const NodeState&) {
            if (st.alpha <= 0.0f) {
                return false;  // nothing below can show
            }
            // Only this object's own graphics are left out; the walk still goes on to its
            // children.
            if (HidesOwnGraphic(go)) {
                return true;
            }
            for (Graphic* g : go->GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) {
                    continue;
                }
                scratch.clear();
                g->Populate(ctx, scratch);
                const glm::mat4& m = rt.localToWorldMatrix();
                for (UiQuad& q : scratch) {
                    // Group transparency multiplies into the quad's own: 0.5 under a group at 0.5
                    // draws at 0.25.
                    q.color.a *= st.alpha;
                    if (q.color.a <= 0.0f) {
                        continue;
                    }
                    // The bounds start inside out so that the first corner replaces both of them.
                    glm::vec2 lo(1e30f);
                    glm::vec2 hi(-1e30f);
                    for (glm::vec2& c : q.corners) {
                        // Graphics emit corners in local space; they are overwritten here with
                        // their transformed positions, and the clip test below relies on that.
                        glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
                        c = {p.x, p.y};
                        lo = glm::min(lo, c);
                        hi = glm::max(hi, c);
                    }
                    if (st.clipped) {
                        // The test uses the box around the corners, so a rotated quad may be kept
                        // though it only comes near the clip. A quad partly inside is kept whole
                        // and carries the clip rectangle with it.
                        if (!UiRect::MinMax(lo, hi).Overlaps(st.clip)) {
                            continue;  // scrolled out of its viewport
                        }
                        q.clipped = true;
                        q.clip = {st.clip.x, st.clip.y, st.clip.xMax(), st.clip.yMax()};
                    }
                    out.quads.push_back(q);
                }
            }
            return true;
        });
    }
    // Appended after all canvases, so the focus ring is drawn over them.
    focus_.AppendRing(out);
}

GameObject* UiSystem::Raycast(glm::vec2 point) {
    auto canvases = SortedCanvases();
    // Goes from the front canvas to the back, and the first one with a hit wins, whatever lies
    // behind it.
    for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) {
        GameObject* top = nullptr;
        WalkCanvas(**ci,
                   [&](GameObject* go, RectTransform&, const NodeState& st, const NodeState& childState) {
                       if (st.blocked) {
                           return false;  // touches pass through the whole group
                       }
                       // The object's own graphics are tested against the clip it inherits; the
                       // clip for its children is a separate state, used below.
                       if (!st.clipped || st.clip.Contains(point)) {
                           for (Graphic* g : go->GetComponents<Graphic>()) {
                               if (g->isActiveAndEnabled() && g->raycastTarget && g->HitTest(point)) {
                                   top = go;  // drawn later means on top
                                   break;
                               }
                           }
                       }
                       // Outside the children's clip nothing below can be touched, so the branch
                       // is skipped.
                       return !childState.clipped || childState.clip.Contains(point);
                   });
        if (top != nullptr) {
            return top;
        }
    }
    return nullptr;
}

// Asks about the real mouse; an injected pointer does not count.
bool UiSystem::IsPointerOverGameObject() {
    return Raycast(world_.input().mousePosition()) != nullptr;
}

// Null clears the selection. No event is sent from here.
void UiSystem::SetSelectedGameObject(GameObject* go) {
    selected_ = go;
}

// Text goes only to an active input field on the selected object itself, not on a parent or child;
// otherwise it is dropped.
void UiSystem::TypeText(const std::string& text) {
    if (GameObject* go = selected_.get()) {
        if (auto* field = go->GetComponent<InputField>(); field != nullptr && field->isActiveAndEnabled()) {
            field->AppendText(text);
        }
    }
}

void UiSystem::TypeBackspace() {
    if (GameObject* go = selected_.get()) {
        if (auto* field = go->GetComponent<InputField>(); field != nullptr && field->isActiveAndEnabled()) {
            field->Backspace();
        }
    }
}

void UiSystem::TypeSubmit() {
    if (GameObject* go = selected_.get()) {
        if (auto* field = go->GetComponent<InputField>(); field != nullptr && field->isActiveAndEnabled()) {
            field->Submit();
        }
    }
}

// A snapshot: later changes to the pointer do not reach it, so callers patch the fields they
// change afterwards. The hovered list starts with the deepest object, which is why its front is
// pointerEnter.
PointerEventData UiSystem::MakeData(const Pointer& p) const {
    PointerEventData d;
    d.position = p.position;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    d.pointerPress = p.press.get();
    d.pointerEnter = p.hovered.empty() ? nullptr : p.hovered.front().get();
    return d;
}

// Compares the old and new chains from target to root and notifies only the difference. Moving
// from button A to its sibling B in panel P sends an exit to A and an enter to B; P is in both
// chains and hears nothing. A null target exits everything.
void UiSystem::UpdateHover(Pointer& p, GameObject* target) {
    std::vector<Ref<GameObject>> now;
    for (Transform* t = target != nullptr ? target->transform() : nullptr; t != nullptr; t = t->parent()) {
        now.emplace_back(t->gameObject());
    }
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* go) {
        return std::any_of(list.begin(), list.end(),
                           [go](const Ref<GameObject>& r) { return r.get() == go; });
    };
    // The loops run over local copies, so a handler that causes another hover update cannot change
    // the lists under them. The pointer is updated before MakeData, so exit events already name
    // the new object in pointerEnter.
    std::vector<Ref<GameObject>> before = p.hovered;
    p.hovered = now;
    PointerEventData data = MakeData(p);
    // Exits first, deepest first; then enters, deepest first.
    for (const auto& old : before) {
        if (old && !contains(now, old.get())) {
            Send<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (const auto& fresh : now) {
        if (fresh && !contains(before, fresh.get())) {
            Send<IPointerEnterHandler>(fresh, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

void UiSystem::PointerDown(Pointer& p, glm::vec2 screen) {
    p.position = screen;
    GameObject* target = Raycast(screen);
    // Hover comes before the press, so a finger landing on a widget sends its enter ahead of the
    // down event.
    UpdateHover(p, target);
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = screen;
    p.rawPress = target;

    // Pressing outside the selected widget deselects it.
    GameObject* selectable = nullptr;
    for (Transform* t = target != nullptr ? target->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s != nullptr && s->isActiveAndEnabled()) {
            // The nearest active Selectable settles the search. One that is not interactable
            // leaves the selection empty and does not pass it on to a parent.
            selectable = s->IsInteractable() ? t->gameObject() : nullptr;
            break;
        }
    }
    if (selectable != selected_.get()) {
        SetSelectedGameObject(selectable);
    }

    PointerEventData data = MakeData(p);
    GameObject* down = FindHandler<IPointerDownHandler>(target);
    if (down != nullptr) {
        // The press is recorded before the handler runs, and the snapshot, taken before this
        // target was known, is brought up to date.
        p.press = down;
        data.pointerPress = down;
        ExecutePointerEvent<IPointerDownHandler>(down,
                                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // With nothing to take the down event, the click handler becomes the pressed object, so
        // PointerUp can still match it.
        p.press = FindHandler<IPointerClickHandler>(target);
    }
    // Only a candidate; no drag event is sent until the pointer has travelled far enough.
    p.drag = FindHandler<IDragHandler>(target);
}

void UiSystem::PointerMove(Pointer& p, glm::vec2 screen) {
    // Must be taken before the position is overwritten.
    glm::vec2 delta = screen - p.position;
    p.position = screen;
    UpdateHover(p, Raycast(screen));
    if (!p.down) {
        return;
    }
    PointerEventData data = MakeData(p);
    data.delta = delta;
    // Distance is measured from the press point, not the last move: pressed at (100, 100) and now
    // at (106, 108) is exactly 10 pixels, so the drag begins.
    if (p.drag && !p.dragging && glm::distance(screen, p.pressPosition) >= kDragThreshold) {
        p.dragging = true;
        data.dragging = true;
        Send<IBeginDragHandler>(p.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag taken by something other than the pressed widget cancels its click.
        if (p.press && p.press.get() != p.drag.get()) {
            Send<IPointerUpHandler>(p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            p.press.reset();
        }
        // Once a drag has begun there is no click on release, even when the pressed widget is the
        // one dragged.
        p.eligibleForClick = false;
    }
    // The move that begins a drag also sends the first OnDrag, carrying only the step since the
    // previous position.
    if (p.dragging && delta != glm::vec2(0.0f)) {
        Send<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void UiSystem::PointerUp(Pointer& p, glm::vec2 screen) {
    // Catches up first, so hover is current and a long last step can still begin a drag and cancel
    // the click.
    if (screen != p.position) {
        PointerMove(p, screen);
    }
    GameObject* target = Raycast(screen);
    PointerEventData data = MakeData(p);
    // Held separately so that the click below still has its target if the up handler changes the
    // pointer's state.
    Ref<GameObject> press = p.press;
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compared by handler, not by the graphic touched: pressing a button's icon and releasing on
    // its label both lead up to the same button and count as a click.
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    if (press && p.eligibleForClick && press.get() == click) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (p.dragging) {
        Send<IEndDragHandler>(p.drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // The gesture's state is cleared after its last event; the hovered list stays, as a mouse
    // remains where it is.
    p.down = p.dragging = p.eligibleForClick = false;
    p.press.reset();
    p.rawPress.reset();
    p.drag.reset();
}

void UiSystem::RunPhase(World& world) {
    // Hit tests below need this frame's rectangles.
    UpdateLayout();
    Input& in = world.input();
    glm::vec2 pos = in.mousePosition();
    bool held = in.GetMouseButton(0);
    // The comparison with the last frame catches an edge even when the input reports no separate
    // down or up for it.
    bool pressed = in.GetMouseButtonDown(0) || (held && !wasHeld_);
    bool released = in.GetMouseButtonUp(0) || (!held && wasHeld_);
    wasHeld_ = held;
    if (pressed && released && !held) {
        // Pressed and lifted within one frame: a tap.
        if (!mouse_.down) {
            PointerDown(mouse_, pos);
        }
        PointerUp(mouse_, pos);
    } else if (pressed) {
        // Lifted and pressed again within one frame: the old press ends where it was.
        if (mouse_.down) {
            PointerUp(mouse_, mouse_.position);
        }
        PointerDown(mouse_, pos);
    } else if (released && mouse_.down) {
        // A release without a recorded press is ignored. PointerUp handles any change of position
        // itself, so no move is sent first.
        PointerUp(mouse_, pos);
    } else if (pos != mouse_.position) {
        PointerMove(mouse_, pos);
    }
    // Runs after the pointer, so it sees the selection a press has just made.
    focus_.Update();
}

void UiSystem::InjectPress(glm::vec2 screen) {
    // Injected presses can come between frames, when the rectangles may be out of date.
    UpdateLayout();
    PointerDown(injected_, screen);
}

void UiSystem::InjectMove(glm::vec2 screen) {
    PointerMove(injected_, screen);
}

void UiSystem::InjectRelease(glm::vec2 screen) {
    PointerUp(injected_, screen);
    // An injected pointer is a finger: it leaves when lifted.
    UpdateHover(injected_, nullptr);
}

bool UiSystem::Click(const std::string& nameOrPath) {
    UpdateLayout();
    GameObject* go = world_.Find(nameOrPath);
    if (go == nullptr) {
        log::Error("interface click: no active object \"{}\"", nameOrPath);
        return false;
    }
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (rt == nullptr) {
        log::Error("interface click: \"{}\" is not an interface element (it has no RectTransform)",
                   nameOrPath);
        return false;
    }
    glm::vec2 centre = rt->LocalToScreen(rt->rect().center());
    GameObject* hit = Raycast(centre);
    // A hit on the widget or on something inside it, such as a button's label, is accepted; a hit
    // on its parent or on an unrelated object is refused.
    if (hit == nullptr || !(hit == go || hit->transform()->IsChildOf(go->transform()))) {
        log::Error("interface click: the centre of \"{}\" at ({}, {}) is {}; nothing was clicked", nameOrPath,
                   centre.x, centre.y,
                   hit == nullptr ? std::string("not over anything that takes touches")
                                  : "covered by " + hit->path());
        return false;
    }
    // From here the result is true because the gesture was delivered; it does not tell whether a
    // click handler ran.
    InjectPress(centre);
    InjectRelease(centre);
    return true;
}

bool ClickWidget(World& world, const std::string& nameOrPath) {
    return world.Service<UiSystem>().Click(nameOrPath);
}

}  // namespace engine
