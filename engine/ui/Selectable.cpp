/*
 * Turns pointer events, selection and group locks into one state and fades the target graphic to
 * that state's colour. The pointer handlers only set flags and call ApplyState, which works out
 * the state afresh and starts a fade when the wanted tint changes. Update repeats that check and
 * then advances the fade, so it must run each frame for colours to move.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) {
        return g;
    }
    return GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) {
        return;
    }
    interactable_ = value;
    // An inactive object only stores the flag; OnEnable applies the matching tint later.
    if (gameObject() != nullptr && gameObject()->activeInHierarchy()) {
        ApplyState(false);
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // Walks from this object to the root. A group that is off blocks even if it ignores its
    // parents, as that test comes first; one that is on and ignores them ends the walk, so locks
    // further up do not count.
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) {
                continue;
            }
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    // The order sets the priority. A press dragged off the widget fails both pointer tests and
    // shows as Selected or Normal until the pointer returns.
    if (pointerDown_ && pointerInside_) {
        return State::Pressed;
    }
    if (pointerInside_) {
        return State::Highlighted;
    }
    if (auto* ui = world().FindService<UiSystem>();
        ui != nullptr && ui->currentSelectedGameObject() == gameObject()) {
        return State::Selected;
    }
    return State::Normal;
}

glm::vec4 Selectable::TintFor(State s) const {
    glm::vec4 c = colors.normalColor;
    switch (s) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier also scales alpha: 0.5 times 3 is held to 1.
    return glm::clamp(c * colors.colorMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = target();
    if (g == nullptr || transition != Transition::ColorTint) {
        return;
    }
    glm::vec4 want = TintFor(currentState());
    // Update asks every frame; without this test a running fade would restart each time and not
    // finish.
    if (want == tintTo_ && !instant) {
        return;
    }
    // Starting from the tint on show lets an interrupted fade turn round without a jump.
    tintFrom_ = g->tint();
    tintTo_ = want;
    fadeLength_ = instant ? 0.0f : colors.fadeDuration;
    fadeLeft_ = fadeLength_;
    if (fadeLeft_ <= 0) {
        g->SetTint(want);
    }
}

void Selectable::Awake() {
    tintTo_ = TintFor(State::Normal);
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Forgets the pointer, so the widget does not come back pressed or highlighted when enabled
    // again.
    pointerInside_ = pointerDown_ = false;
}

void Selectable::Update() {
    // Group locks change without telling the selectable: look each frame.
    ApplyState(false);
    if (fadeLeft_ > 0) {
        fadeLeft_ = std::max(0.0f, fadeLeft_ - static_cast<float>(time().unscaledDeltaTime));
        // With 0.025 of a 0.1 second fade gone, t is 0.25; the floor at zero above makes the last
        // step land exactly on tintTo_.
        float t = fadeLength_ > 0 ? 1.0f - fadeLeft_ / fadeLength_ : 1.0f;
        if (Graphic* g = target()) {
            g->SetTint(glm::mix(tintFrom_, tintTo_, t));
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Recorded even while locked, so a widget unlocked under a held pointer shows as pressed.
    pointerDown_ = true;
    if (IsInteractable()) {
        world().Service<UiSystem>().SetSelectedGameObject(gameObject());
    }
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

}  // namespace engine
