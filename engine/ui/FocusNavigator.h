#pragma once
// The keyboard's and the game controller's way through the interface: a
// focus on one widget, moved by the arrow keys, the d-pad or the left stick
// to the nearest widget in that direction, pressed by Enter or the pad's A
// (through the same press and release a finger makes), and shown as a ring
// once the player navigates. The game sets where the focus may go (the top
// panel) and turns it off where it steers the keys and the pad itself.
//
// Focusable: an active widget a player could press (an interactable
// selectable, or anything with a click handler) whose centre is on screen,
// inside its clip and not covered, that is not a full-screen background.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class UiSystem;

class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    // Seconds a held direction waits before it repeats, and between repeats (real time).
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.12;
    // How far the left stick must lean to count as a direction.
    static constexpr float kStickLean = 0.5f;
    // A widget at least this share of the screen in both directions is a background, not a button.
    static constexpr float kBackgroundShare = 0.8f;
    // The ring's colour: amber, with a dark edge, seen on light and dark panels alike.
    static constexpr glm::vec4 kRingColour{1.0f, 0.78f, 0.2f, 1.0f};

    FocusNavigator(World& world, UiSystem& ui) : world_(world), ui_(ui) {}

    // Where the focus may go: `scope` and everything under it (null: every canvas); `on` false
    // leaves the arrows, Enter and the pad to the game.
    void SetScope(GameObject* scope, bool on);
    GameObject* scope() const { return scope_.get(); }
    bool on() const { return on_; }
    // The widget the focus goes to first in this scope, when it can be pressed.
    void SetDefault(GameObject* widget) { default_ = widget; }

    // The focused widget when it can still be pressed, else null.
    GameObject* focused();
    void Focus(GameObject* widget) {
        focused_ = widget;
        picked_ = false;
    }
    // The ring shows once the player navigates, and hides when the pointer is pressed.
    bool shown() const { return shown_; }

    // A step of the player's: true when something changed.
    bool Move(Direction direction);
    bool Submit();
    // Presses `widget` with the press and release a finger makes at its centre, if a finger could
    // (it is focusable); false otherwise.
    bool Press(GameObject* widget);

    // The widgets the focus can go to now, in drawing order.
    std::vector<GameObject*> Candidates();
    bool IsFocusable(GameObject* widget);

    // Reads this frame's keys and pad (the interface's input phase, after pointer events).
    void Update();
    // The ring around the focused widget, over everything else.
    void AppendRing(UiDrawList& list);

private:
    bool InScope(GameObject* go) const;
    GameObject* PickDefault();
    // A step of a held direction or button: the first press, then repeats.
    bool Repeats(bool held, int slot);
    bool NudgeSlider(GameObject* widget, Direction direction);

    World& world_;
    UiSystem& ui_;
    Ref<GameObject> scope_;
    Ref<GameObject> default_;
    Ref<GameObject> focused_;
    bool on_ = true;
    bool shown_ = false;
    // The focus was put where it is by the game (a panel's first pick), not moved by the player.
    bool picked_ = false;
    // Per direction: seconds held and the next repeat, in real time.
    double heldFor_[4] = {};
    double nextRepeat_[4] = {};
};

}  // namespace engine
