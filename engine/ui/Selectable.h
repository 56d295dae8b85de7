/*
 * Holds the interaction state that concrete widgets build on. Pointer events feed two flags,
 * currentState combines them with the interactable flag, the canvas groups and the selection, and
 * ApplyState turns the result into a tint. A widget that overrides a lifecycle or pointer method
 * has to call the one here as well, as otherwise the flags or the fade stop following events.
 */
#pragma once
// Base of the widgets a player presses (button, toggle, slider, dropdown,
// input field): interactable or not, and a colour tint on its target graphic
// for the states normal, highlighted, pressed, selected and disabled.

#include <glm/glm.hpp>

#include "engine/core/PointerEvents.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Derived on demand by currentState and not stored, so it cannot go stale when a group or the
    // selection changes.
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint };

    // One colour per state. TintFor reads them afresh on each ApplyState, so an edit to the
    // current state's colour starts a fade on the next Update.
    struct ColorBlock {
        glm::vec4 normalColor{1, 1, 1, 1};
        glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
        glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        // Applied to all four channels before clamping, so 0.5 also halves the opacity.
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // seconds of real time
    };

    // With None, ApplyState returns early and the graphic keeps the tint it has.
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on this object when empty

    // This object's own flag only; use IsInteractable to decide whether to react to input.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, and no canvas group above turns interaction off.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // A template on the widget type, so each widget registers these shared properties on its own
    // builder. interactable goes through its setter to refresh the tint, while the colours are
    // plain writes. transition travels as an int, where 0 is None and any other value becomes
    // ColorTint.
    template <typename T>
    static void ReflectSelectable(TypeBuilder<T>& t) {
        t.template Property<bool>(
             "interactable", [](const T& s) { return s.interactable(); },
             [](T& s, const bool& v) { s.SetInteractable(v); })
            .template Property<int>(
                "transition", [](const T& s) { return static_cast<int>(s.transition); },
                [](T& s, const int& v) { s.transition = v == 0 ? Transition::None : Transition::ColorTint; })
            .Field("targetGraphic", &Selectable::targetGraphic)
            .template Property<glm::vec4>(
                "normalColor", [](const T& s) { return s.colors.normalColor; },
                [](T& s, const glm::vec4& v) { s.colors.normalColor = v; })
            .template Property<glm::vec4>(
                "highlightedColor", [](const T& s) { return s.colors.highlightedColor; },
                [](T& s, const glm::vec4& v) { s.colors.highlightedColor = v; })
            .template Property<glm::vec4>(
                "pressedColor", [](const T& s) { return s.colors.pressedColor; },
                [](T& s, const glm::vec4& v) { s.colors.pressedColor = v; })
            .template Property<glm::vec4>(
                "disabledColor", [](const T& s) { return s.colors.disabledColor; },
                [](T& s, const glm::vec4& v) { s.colors.disabledColor = v; })
            .template Property<float>(
                "fadeDuration", [](const T& s) { return s.colors.fadeDuration; },
                [](T& s, const float& v) { s.colors.fadeDuration = v; });
    }

protected:
    // The assigned graphic, or else one found on this object; null when there is neither, and
    // callers have to check.
    Graphic* target() const;
    // Sets the tint at once (fade false) or over fadeDuration.
    void ApplyState(bool instant);

private:
    glm::vec4 TintFor(State s) const;

    bool interactable_ = true;
    // Kept apart because a press needs both: the pointer can leave while still held down.
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    glm::vec4 tintFrom_{1.0f};
    // The tint last asked for, which is the mark ApplyState compares against to spot a change.
    glm::vec4 tintTo_{1.0f};
    // Seconds left of the running fade, out of fadeLength_; zero means no fade is running.
    float fadeLeft_ = 0;
    float fadeLength_ = 0;
};

}  // namespace engine
