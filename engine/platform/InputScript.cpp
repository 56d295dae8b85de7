#include "engine/platform/InputScript.h"

#include <algorithm>
#include <utility>

#include "engine/io/JsonReader.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The text under `key`, or nothing when it is absent or not text.
std::optional<std::string> TextMember(const Json& entry, const char* key) {
    auto it = entry.find(key);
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
    if (!(value >= -limit && value <= limit)) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxNotches = 1e4;

std::optional<PointerAction> ActionNamed(const std::string& name) {
    static const std::pair<const char*, PointerAction> kActions[] = {
        {"press", PointerAction::Press},     {"move", PointerAction::Move},
        {"release", PointerAction::Release}, {"key", PointerAction::Key},
        {"click", PointerAction::Click},     {"keyup", PointerAction::KeyUp},
        {"scroll", PointerAction::Scroll},   {"screenshot", PointerAction::Screenshot},
    };
    for (const auto& [text, action] : kActions) {
        if (name == text) {
            return action;
        }
    }
    return std::nullopt;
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
        why = "has no known \"action\" (press, move, release, key, keyup, click, scroll, screenshot)";
        return std::nullopt;
    }
    in.action = *known;
    if (!e.contains("frame") || !e["frame"].is_number_unsigned()) {
        why = "needs a \"frame\" number";
        return std::nullopt;
    }
    in.frame = e["frame"].get<uint64_t>();
    if (in.action == PointerAction::Key || in.action == PointerAction::KeyUp) {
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
        in.target = *file;
    } else if (in.action == PointerAction::Click) {
        std::optional<std::string> target = TextMember(e, "target");
        if (!target || target->empty()) {
            why = "needs a \"target\" widget name or path";
            return std::nullopt;
        }
        in.target = *target;
    } else {
        std::optional<float> x = NumberMember(e, "x", kMaxCoordinate);
        std::optional<float> y = NumberMember(e, "y", kMaxCoordinate);
        if (!x || !y) {
            why = "needs \"x\" and \"y\" screen coordinates";
            return std::nullopt;
        }
        in.position = {*x, *y};
        if (e.contains("button")) {
            const Json& b = e["button"];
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
    std::optional<Json> doc = ParseJsonBounded<Json>(text, where, JsonLimits::Record(), jsonError);
    if (!doc) {
        error = jsonError.message;
        return std::nullopt;
    }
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
            error = std::string(where) + ": entry " + std::to_string(i) + " " + why;
            return std::nullopt;
        }
        parsed.push_back(std::move(*in));
    }
    // Sorted once, so a script written in any order loads in n log n.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return parsed;
}

}  // namespace engine
