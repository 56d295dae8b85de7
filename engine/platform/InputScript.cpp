/*
 * Turns JSON input scripts into ScriptedInput lists and single inputs back into JSON.
 * ParseInputScript parses the text and hands the document to ParseInputEntries, which runs
 * ParseEntry on the elements in turn and sorts the result by frame. The first bad entry refuses
 * the whole script, and its reason travels up through `why` into `error`. InputEntryJson writes
 * the same field names that ParseEntry reads, so the two have to change together.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <utility>

#include "engine/core/Gamepad.h"
#include "engine/io/JsonReader.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The text under `key`, or nothing when it is absent or not text.
std::optional<std::string> TextMember(const Json& entry, const char* key) {
    auto it = entry.find(key);
    // A member of the wrong type counts as absent, so callers give one reason for both cases.
    if (it == entry.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A number under `key` within [-limit, limit]; screen points and wheel notches
// far past any screen are a broken script, and would not fit a float.
std::optional<float> NumberMember(const Json& entry, const char* key, double limit) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too. Both
    // ends are allowed: with a limit of 1, the values -1 and 1 pass and 1.01 does not.
    if (!(value >= -limit && value <= limit)) {
        return std::nullopt;
    }
    // Narrowed only after the range check, since converting a double beyond float's range is
    // undefined.
    return static_cast<float>(value);
}

// The largest values a script may hold, themselves included. The last three are also spelled out
// as digits in the error messages below, so a changed limit needs its message changed as well.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxNotches = 1e4;
constexpr int64_t kMaxPads = 16;
constexpr int64_t kMaxScreenSide = 16384;

// Read in both directions, by ActionNamed when parsing and by ActionName when writing, so a name
// stays the same both ways. A new action needs a row here, its fields in the parser and in
// InputEntryJson, and its name in ParseEntry's message, which lists them by hand.
constexpr std::pair<const char*, PointerAction> kActions[] = {
    {"press", PointerAction::Press},       {"move", PointerAction::Move},
    {"release", PointerAction::Release},   {"key", PointerAction::Key},
    {"click", PointerAction::Click},       {"keyup", PointerAction::KeyUp},
    {"scroll", PointerAction::Scroll},     {"screenshot", PointerAction::Screenshot},
    {"padpress", PointerAction::PadPress}, {"padrelease", PointerAction::PadRelease},
    {"padaxis", PointerAction::PadAxis},   {"pads", PointerAction::Pads},
    {"screen", PointerAction::Screen},
};

// The match is exact, case included: "keyup" is found, "KeyUp" is not.
std::optional<PointerAction> ActionNamed(const std::string& name) {
    for (const auto& [text, action] : kActions) {
        if (name == text) {
            return action;
        }
    }
    return std::nullopt;
}

const char* ActionName(PointerAction action) {
    for (const auto& [text, a] : kActions) {
        if (a == action) {
            return text;
        }
    }
    return "";
}

// A whole number under `key` within [low, high].
std::optional<int64_t> IntegerMember(const Json& entry, const char* key, int64_t low, int64_t high) {
    auto it = entry.find(key);
    // Goes by how the number is stored, not by its value: 2 passes, while 2.0 is a floating-point
    // number to the JSON library and is refused.
    if (it == entry.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    const int64_t value = it->get<int64_t>();
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The fields of the game controller's and the screen's entries; false with the reason.
bool ParsePadOrScreen(const Json& e, ScriptedInput& in, std::string& why) {
    switch (in.action) {
        case PointerAction::PadPress:
        case PointerAction::PadRelease: {
            std::optional<std::string> name = TextMember(e, "pad");
            // A missing name and an unknown one both leave `button` empty, so the one message
            // covers both.
            std::optional<GamepadButton> button = name ? GamepadButtonNamed(*name) : std::nullopt;
            if (!button) {
                why =
                    "needs a \"pad\" button name (a, b, x, y, back, guide, start, leftstick, rightstick, "
                    "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright)";
                return false;
            }
            in.button = static_cast<int>(*button);
            return true;
        }
        case PointerAction::PadAxis: {
            std::optional<std::string> name = TextMember(e, "axis");
            std::optional<GamepadAxis> axis = name ? GamepadAxisNamed(*name) : std::nullopt;
            // The same range holds for sticks and triggers alike; the axis is not looked at here.
            std::optional<float> value = NumberMember(e, "value", 1.0);
            if (!axis || !value) {
                why =
                    "needs an \"axis\" name (leftx, lefty, rightx, righty, lefttrigger, righttrigger) and a "
                    "\"value\" from -1 to 1";
                return false;
            }
            // The axis's number goes into `button` and its reading into `notches`, where
            // InputFeed's Write and InputEntryJson look for them.
            in.button = static_cast<int>(*axis);
            in.notches = *value;
            return true;
        }
        case PointerAction::Pads: {
            std::optional<int64_t> count = IntegerMember(e, "count", 0, kMaxPads);
            if (!count) {
                why = "needs a \"count\" of pads from 0 to 16";
                return false;
            }
            // The count of pads is kept in `button` too; 0 is allowed and stands for no pad
            // connected.
            in.button = static_cast<int>(*count);
            return true;
        }
        case PointerAction::Screen: {
            std::optional<int64_t> w = IntegerMember(e, "width", 1, kMaxScreenSide);
            std::optional<int64_t> h = IntegerMember(e, "height", 1, kMaxScreenSide);
            if (!w || !h) {
                why = "needs a \"width\" and a \"height\" from 1 to 16384 pixels";
                return false;
            }
            // Both sides are at most 16384 by now, so the casts to int lose nothing.
            in.size = {static_cast<int>(*w), static_cast<int>(*h)};
            return true;
        }
        // An action without a case above is accepted with none of its fields read, so a new pad
        // action needs its case here.
        default:
            return true;
    }
}

// One entry of the script, or the reason it cannot be used.
std::optional<ScriptedInput> ParseEntry(const Json& e, std::string& why) {
    if (!e.is_object()) {
        why = "is not an object";
        return std::nullopt;
    }
    ScriptedInput in;
    std::optional<std::string> action = TextMember(e, "action");
    std::optional<PointerAction> known = action ? ActionNamed(*action) : std::nullopt;
    if (!known) {
        why =
            "has no known \"action\" (press, move, release, key, keyup, click, scroll, screenshot, pads, "
            "padpress, padrelease, padaxis, screen)";
        return std::nullopt;
    }
    in.action = *known;
    // The presence test has to come first: on a const object, `[]` with a missing key is undefined
    // in this library. Parsed numbers such as -5 or 1.5 are refused, as they are not stored as
    // unsigned.
    if (!e.contains("frame") || !e["frame"].is_number_unsigned()) {
        why = "needs a \"frame\" number";
        return std::nullopt;
    }
    in.frame = e["frame"].get<uint64_t>();
    // Compares places in the enum: PadPress and whatever is declared after it go to
    // ParsePadOrScreen. Moving an enumerator across that border would send its entries to the
    // wrong checks.
    if (in.action >= PointerAction::PadPress) {
        if (!ParsePadOrScreen(e, in, why)) {
            return std::nullopt;
        }
    } else if (in.action == PointerAction::Key || in.action == PointerAction::KeyUp) {
        std::optional<std::string> key = TextMember(e, "key");
        if (!key) {
            why = "needs a \"key\" name";
            return std::nullopt;
        }
        in.key = *key;
    } else if (in.action == PointerAction::Scroll) {
        std::optional<float> notches = NumberMember(e, "notches", kMaxNotches);
        if (!notches) {
            why = "needs a \"notches\" number (at most 10000 either way)";
            return std::nullopt;
        }
        in.notches = *notches;
    } else if (in.action == PointerAction::Screenshot) {
        std::optional<std::string> file = TextMember(e, "file");
        if (!file || file->empty()) {
            why = "needs a \"file\" to write the picture to";
            return std::nullopt;
        }
        // The picture's file shares `target` with a click's widget name; the action tells which of
        // the two it is.
        in.target = *file;
    } else if (in.action == PointerAction::Click) {
        std::optional<std::string> target = TextMember(e, "target");
        if (!target || target->empty()) {
            why = "needs a \"target\" widget name or path";
            return std::nullopt;
        }
        in.target = *target;
    } else {
        // What is left here is press, move and release, which all need a point.
        std::optional<float> x = NumberMember(e, "x", kMaxCoordinate);
        std::optional<float> y = NumberMember(e, "y", kMaxCoordinate);
        if (!x || !y) {
            why = "needs \"x\" and \"y\" screen coordinates";
            return std::nullopt;
        }
        in.position = {*x, *y};
        // Optional: without it the input keeps the default button. A move may not name a button at
        // all, not even 0.
        if (e.contains("button")) {
            const Json& b = e["button"];
            // The type is tested before the value is read, because `get` throws on text and would
            // end the parse with an exception instead of a reason.
            if (in.action == PointerAction::Move || !b.is_number_integer() || b.get<int64_t>() < 0 ||
                b.get<int64_t>() > 2) {
                why = "\"button\" is 0, 1 or 2, on a press or a release";
                return std::nullopt;
            }
            in.button = b.get<int>();
        }
    }
    return in;
}

}  // namespace

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string_view where,
                                                           std::string& error) {
    JsonError jsonError;
    // The size and shape limits are the Record ones whose maxBytes also bounds the file read in
    // HeadlessDriver's LoadScript.
    std::optional<Json> doc = ParseJsonBounded<Json>(text, where, JsonLimits::Record(), jsonError);
    if (!doc) {
        error = jsonError.message;
        return std::nullopt;
    }
    // `where` goes along so that errors about single entries name the same source as errors about
    // the JSON itself.
    return ParseInputEntries(*doc, where, error);
}

std::optional<std::vector<ScriptedInput>> ParseInputEntries(const Json& entries, std::string_view where,
                                                            std::string& error) {
    const Json* doc = &entries;
    // Checked before the loop, which takes elements by index; an empty array passes and gives an
    // empty list, not a failure.
    if (!doc->is_array()) {
        error = std::string(where) + " must be a JSON array of inputs";
        return std::nullopt;
    }
    std::vector<ScriptedInput> parsed;
    parsed.reserve(doc->size());
    for (size_t i = 0; i < doc->size(); ++i) {
        std::string why;
        std::optional<ScriptedInput> in = ParseEntry((*doc)[i], why);
        if (!in) {
            // Entries count from 0 in the order written, before sorting: a third entry without a
            // frame reads as "entry 2 needs a "frame" number" after the source's name.
            error = std::string(where) + ": entry " + std::to_string(i) + " " + why;
            return std::nullopt;
        }
        parsed.push_back(std::move(*in));
    }
    // Sorted once, so a script written in any order loads in n log n.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    // Entries of one frame keep their written order: frames 5, 2, 5 come out as 2, the first 5,
    // the second 5. Both ScheduleSorted and a press followed by a release in one frame depend on
    // that.
    return parsed;
}

// Writes only the fields that belong to the action, so values left in the others do not show up in
// the JSON.
Json InputEntryJson(const ScriptedInput& in) {
    Json e = {{"frame", in.frame}, {"action", ActionName(in.action)}};
    switch (in.action) {
        case PointerAction::Press:
        case PointerAction::Release:
            e["x"] = in.position.x;
            e["y"] = in.position.y;
            // Button 0 is left out, as the parser takes a press without "button" for the default
            // one.
            if (in.button != 0) {
                e["button"] = in.button;
            }
            break;
        // Kept apart from press and release because the parser refuses a "button" on a move.
        case PointerAction::Move:
            e["x"] = in.position.x;
            e["y"] = in.position.y;
            break;
        case PointerAction::Key:
        case PointerAction::KeyUp:
            e["key"] = in.key;
            break;
        case PointerAction::Scroll:
            e["notches"] = in.notches;
            break;
        case PointerAction::Click:
            e["target"] = in.target;
            break;
        // Same member as for a click, but under "file", the key ParseEntry asks for here.
        case PointerAction::Screenshot:
            e["file"] = in.target;
            break;
        case PointerAction::PadPress:
        case PointerAction::PadRelease:
            // Written by name, not by number, as the parser looks pad buttons up with
            // GamepadButtonNamed; the axis below is treated the same way.
            e["pad"] = GamepadButtonName(static_cast<GamepadButton>(in.button));
            break;
        case PointerAction::PadAxis:
            e["axis"] = GamepadAxisName(static_cast<GamepadAxis>(in.button));
            e["value"] = in.notches;
            break;
        case PointerAction::Pads:
            e["count"] = in.button;
            break;
        case PointerAction::Screen:
            e["width"] = in.size.x;
            e["height"] = in.size.y;
            break;
    }
    return e;
}

}  // namespace engine
