#pragma once
// The interface of a world: runs layout and pointer events each frame (input
// phase, after the platform driver), answers "is the pointer over the
// interface", keeps the selected widget, owns the font and sprites, and fills
// the renderer's draw list. Works the same with no renderer (headless).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/PointerEvents.h"
#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteCache.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public IFrameSystem {
public:
    // Pixels a pressed pointer must travel before a drag begins.
    static constexpr float kDragThreshold = 10.0f;
    // The player's interface scale, a setting (1 is the layout's own size): every root canvas
    // is drawn this much larger over the same screen, so it holds that much less room.
    static constexpr const char* kInterfaceScaleKey = "uiScale";
    static constexpr float kMinInterfaceScale = 0.8f;
    static constexpr float kMaxInterfaceScale = 1.5f;

    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void RunPhase(World& world) override;

    // Fills `out` (replacing what it held) with the quads of every canvas, back to front.
    void BuildDrawList(UiDrawList& out);
    // Sizes canvases to the screen and runs layout groups and fitters.
    void UpdateLayout();

    // The topmost object under a screen point that takes touches, or null.
    GameObject* Raycast(glm::vec2 screenPoint);
    // Whether the pointer is over a widget that takes touches.
    bool IsPointerOverGameObject();
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Typed text and editing keys for the selected input field.
    void TypeText(const std::string& text);
    void TypeBackspace();
    void TypeSubmit();

    // Presses and releases at the centre of the widget found by name or path,
    // through the same event path as a finger. False (logged) when the widget
    // is missing, inactive, has no rect, or something else covers its centre.
    bool Click(const std::string& nameOrPath);
    // The same for one pointer gesture at screen points (tests drag with it).
    void InjectPress(glm::vec2 screen);
    void InjectMove(glm::vec2 screen);
    void InjectRelease(glm::vec2 screen);

    Font& font();
    SpriteCache& sprites() { return sprites_; }
    // The keyboard's and the pad's focus (the game sets its scope).
    FocusNavigator& focus() { return focus_; }

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Root canvases in drawing order.
    std::vector<Canvas*> SortedCanvases() const;
    // The interface scale setting within its bounds, read at every layout (a change shows at
    // once); a value that is not a number or out of bounds is logged once and left or clamped.
    float interfaceScale() const { return interfaceScale_; }

private:
    struct Pointer {
        glm::vec2 position{0.0f};
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> press;                 // got the down (or will get the click)
        Ref<GameObject> rawPress;              // what was under the pointer at the press
        Ref<GameObject> drag;                  // gets the drag events
        std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its parents
    };

    void PointerDown(Pointer& p, glm::vec2 screen);
    void PointerMove(Pointer& p, glm::vec2 screen);
    void PointerUp(Pointer& p, glm::vec2 screen);
    void UpdateHover(Pointer& p, GameObject* target);
    PointerEventData MakeData(const Pointer& p) const;

    World& world_;
    SpriteCache sprites_;
    FocusNavigator focus_{world_, *this};
    std::unique_ptr<Font> font_;
    bool fontTried_ = false;
    std::vector<Ref<Canvas>> canvases_;
    uint64_t registration_ = 0;
    Ref<GameObject> selected_;
    Pointer mouse_;
    Pointer injected_;
    bool wasHeld_ = false;
    float interfaceScale_ = 1.0f;
    // The setting's value last found wanting, so it is logged once and not every frame.
    nlohmann::json reportedScale_;

    void ReadInterfaceScale();
};

// For scripts and tests: clicks a widget by name or path in `world`'s interface.
bool ClickWidget(World& world, const std::string& nameOrPath);

}  // namespace engine
