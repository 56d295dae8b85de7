#pragma once
// The input script of a headless run: timed pointer input, keys, wheel turns
// and widget clicks read from JSON. It stands apart from the driver so the
// reader can be tested and fuzzed without a world.
//
// Script file: [ {"frame": 10, "action": "press", "x": 640, "y": 360},
//                {"frame": 12, "action": "move", "x": 700, "y": 360},
//                {"frame": 20, "action": "release", "x": 700, "y": 360},
//                {"frame": 30, "action": "key", "key": "escape"},
//                {"frame": 40, "action": "click", "target": "UICanvas/bg/PopPanel/btn"} ]
// More: "press"/"release" with "button": 1 (right) or 2 (middle) leave the touch alone;
// {"action": "keyup", "key": "a"} lets a key go; {"action": "scroll", "notches": 1} turns the wheel;
// {"frame": 90, "action": "screenshot", "file": "home.png"} writes the picture as it stands at the
// start of that frame (the last one drawn) to the file, a path as --screenshot takes it.
// The game controller: {"action": "pads", "count": 1} plugs one in (0 unplugs),
// {"action": "padpress", "pad": "a"} / "padrelease" a button (names as in engine/core/Gamepad.h),
// {"action": "padaxis", "axis": "rightx", "value": 0.5} a stick (-1..1, y up) or trigger (0..1).
// {"action": "screen", "width": 1280, "height": 720} sets the screen's size (a replay's window).
// A replay keeps its input in this form too (ParseInputEntries, InputEntryJson).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

enum class PointerAction {
    Press,
    Move,
    Release,
    Key,
    Click,
    KeyUp,
    Scroll,
    Screenshot,
    PadPress,
    PadRelease,
    PadAxis,
    Pads,
    Screen
};

struct ScriptedInput {
    uint64_t frame = 0;  // applied at the start of this frame (1 is the first)
    PointerAction action = PointerAction::Press;
    glm::vec2 position{0.0f};
    std::string key;
    std::string target;  // Click: the widget's name or path; Screenshot: the file
    int button = 0;      // Press, Release: 0 left (the pointer), 1 right, 2 middle; PadPress,
                         // PadRelease: the GamepadButton; PadAxis: the GamepadAxis; Pads: the count
    float notches = 0;   // Scroll: wheel notches, positive away from the player; PadAxis: the value
    glm::ivec2 size{0};  // Screen: width and height in pixels
};

// The entries sorted by frame (stable: one frame keeps the order given), or
// nothing with the entry at fault in `error`; `where` names the script.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string_view where,
                                                           std::string& error);
// The same for an array already parsed (a replay's input); `where` names it in `error`.
std::optional<std::vector<ScriptedInput>> ParseInputEntries(const nlohmann::json& entries,
                                                            std::string_view where, std::string& error);
// One entry as a script writes it; ParseInputEntries reads it back unchanged.
nlohmann::json InputEntryJson(const ScriptedInput& input);

}  // namespace engine
