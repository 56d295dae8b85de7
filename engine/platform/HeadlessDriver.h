#pragma once
// Runs the game without a window: fixed steps of 1/targetFrameRate seconds
// and pointer input from a script. Screen points have y measured from the
// bottom, as in the game's formulas.
//
// Script file: [ {"frame": 10, "action": "press", "x": 640, "y": 360},
//                {"frame": 12, "action": "move", "x": 700, "y": 360},
//                {"frame": 20, "action": "release", "x": 700, "y": 360},
//                {"frame": 30, "action": "key", "key": "escape"},
//                {"frame": 40, "action": "click", "target": "UICanvas/bg/PopPanel/btn"} ]
// More: "press"/"release" with "button": 1 (right) or 2 (middle) leave the touch alone;
// {"action": "keyup", "key": "a"} lets a key go; {"action": "scroll", "notches": 1} turns the wheel.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace engine {

enum class PointerAction { Press, Move, Release, Key, Click, KeyUp, Scroll };

struct ScriptedInput {
    uint64_t frame = 0;  // applied at the start of this frame (1 is the first)
    PointerAction action = PointerAction::Press;
    glm::vec2 position{0.0f};
    std::string key;
    std::string target;  // Click: the widget's name or path
    int button = 0;      // Press, Release: 0 left (the pointer), 1 right, 2 middle
    float notches = 0;   // Scroll: wheel notches, positive away from the player
};

class HeadlessDriver : public IFrameSystem {
public:
    explicit HeadlessDriver(World& world);
    ~HeadlessDriver() override;

    double step() const { return 1.0 / world_.time().targetFrameRate; }

    // Queued for the next frame.
    void Press(glm::vec2 position) { Queue(PointerAction::Press, position); }
    void Move(glm::vec2 position) { Queue(PointerAction::Move, position); }
    void Release(glm::vec2 position) { Queue(PointerAction::Release, position); }
    void Schedule(ScriptedInput input);
    // False (logged with the entry at fault) when the script cannot be used; nothing is queued then.
    bool LoadScript(const std::filesystem::path& file);

    // Runs frames until `count` have run or a quit was requested; returns the frames run.
    uint64_t RunFrames(uint64_t count);

    void RunPhase(World& world) override;

    // Clicks a widget by name or path for "click" entries; the interface module
    // provides it (engine::ClickWidget), so this driver need not know widgets.
    std::function<bool(World&, const std::string&)> clickWidget;

private:
    void Queue(PointerAction action, glm::vec2 position);
    World& world_;
    std::vector<ScriptedInput> pending_;
};

}  // namespace engine
