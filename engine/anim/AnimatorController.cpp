/*
 * Turns a JSON document into the state machine that animators share. Parse reads the parameters
 * first, then for each layer its states, its default state and last its transitions, because
 * conditions and transitions refer to earlier entries by name and are stored as indexes into them.
 * A bad optional value leaves the default in place, while an entry that cannot work without the
 * value is dropped. Faults are logged with a position built up on the way down, such as
 * "Animators/Weapon layer 0 state 2". Indexes count the entries kept, not their places in the
 * file.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Shortest state length accepted: keeps a step's pass count finite.
constexpr float kMinimumLength = 1e-3f;

// True only when `out` was written. A missing key is silent and a wrong one is logged, and in both
// cases `out` keeps the value the caller put there, so callers set the default first.
bool ReadNumber(const Json& object, const char* key, float& out, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        return false;
    }
    // The kind is tested before the value is read, since get<double> throws on a string or an
    // object. A JSON true is no number here either.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        log::Error("animator controller {}: \"{}\" must be a number, found {}; the default is used", where,
                   key, it->dump());
        return false;
    }
    out = it->get<float>();
    return true;
}

// A missing key and a value of another kind both give "", without a log. Callers treat the empty
// string as "not given" and report it themselves where the value is required.
std::string ReadString(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The match is exact, so "Float" is refused. On false `out` is left as it was and the caller must
// drop the entry.
bool ParseParameterType(std::string_view text, AnimatorParameterType& out) {
    if (text == "float") {
        out = AnimatorParameterType::Float;
    } else if (text == "int") {
        out = AnimatorParameterType::Int;
    } else if (text == "bool") {
        out = AnimatorParameterType::Bool;
    } else if (text == "trigger") {
        out = AnimatorParameterType::Trigger;
    } else {
        return false;
    }
    return true;
}

bool ParseMode(std::string_view text, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : kModes) {
        if (text == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

// Whether `mode` can test a parameter of `type`.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    // Bools take "if" and "ifNot", triggers only "if", floats only "greater" and "less", and ints
    // the four comparisons. An "equals" on a float therefore costs the whole transition, because
    // ParseTransition drops it when this returns false.
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::If;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    return false;
}

// Expects an object. It never fails: a bad field falls back to its default, and the caller checks
// the name afterwards, so a nameless state is still read in full before it is dropped.
AnimatorStateDef ParseState(const Json& s, const std::string& at) {
    AnimatorStateDef state;
    state.name = ReadString(s, "name");
    state.clip = ReadString(s, "clip");
    // Without a clip of its own a state goes by its name, so a state "Fire" can still have its
    // length replaced by an override for "Fire".
    if (state.clip.empty()) {
        state.clip = state.name;
    }
    // The range test runs only when a number was read, as the default of 1 needs none. A length of
    // 0.0005, 0 or -2 is logged and becomes 1 second, not the minimum.
    if (ReadNumber(s, "length", state.length, at) && state.length < kMinimumLength) {
        log::Error("animator controller {}: length {} must be at least {} seconds; 1 is used", at,
                   state.length, kMinimumLength);
        state.length = 1;
    }
    if (auto it = s.find("loop"); it != s.end()) {
        if (it->is_boolean()) {
            state.loop = it->get<bool>();
        } else {
            log::Error("animator controller {}: \"loop\" must be true or false, found {}", at, it->dump());
        }
    }
    ReadNumber(s, "speed", state.speed, at);
    if (auto it = s.find("events"); it != s.end()) {
        if (!it->is_array()) {
            log::Error("animator controller {}: \"events\" must be an array; no events", at);
        } else {
            for (size_t e = 0; e < it->size(); ++e) {
                const Json& ev = (*it)[e];
                std::string evAt = at + " event " + std::to_string(e);
                // A fresh object for each event, so a missing time or value is 0 and not what the
                // event before it had.
                AnimationEventInfo info;
                info.function = ev.is_object() ? ReadString(ev, "function") : std::string();
                if (info.function.empty()) {
                    log::Error(
                        "animator controller {}: an event needs an object with a \"function\" name; "
                        "skipped",
                        evAt);
                    continue;
                }
                ReadNumber(ev, "time", info.time, evAt);
                ReadNumber(ev, "value", info.value, evAt);
                // A time of 1.4 becomes 1 and -0.2 becomes 0; the event itself is kept.
                if (info.time < 0 || info.time > 1) {
                    log::Error("animator controller {}: time {} is outside one pass (0..1); it is clamped",
                               evAt, info.time);
                    info.time = std::clamp(info.time, 0.0f, 1.0f);
                }
                state.events.push_back(std::move(info));
            }
            // Puts the events in the time order that AnimatorStateDef promises, whatever the
            // file's order. The sort is stable, so events at the same time keep their file order:
            // times 0.5 (a), 0.2 (b), 0.5 (c) become b, a, c.
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEventInfo& a, const AnimationEventInfo& b) { return a.time < b.time; });
        }
    }
    return state;
}

// Fills `out` from one entry and returns false, after logging, when the transition must be
// dropped. `out` may then be half filled, so the caller must throw it away. The layer's states and
// the controller's parameters must already be complete, as names are turned into indexes here.
bool ParseTransition(const Json& t, const AnimatorLayerDef& layer, const AnimatorController& controller,
                     const std::string& at, AnimatorTransition& out) {
    if (!t.is_object()) {
        log::Error("animator controller {}: a transition must be an object; skipped", at);
        return false;
    }
    std::string from = ReadString(t, "from");
    std::string to = ReadString(t, "to");
    // "*" is tested before the lookup because -1 means both "any state" here and "not found" from
    // FindState. Without the separate branches a misspelt source name would turn into a transition
    // from any state.
    if (from == "*") {
        out.from = -1;
    } else if ((out.from = layer.FindState(from)) < 0) {
        log::Error("animator controller {}: \"from\" names no state of the layer (\"{}\"); skipped", at,
                   from);
        return false;
    }
    if ((out.to = layer.FindState(to)) < 0) {
        log::Error("animator controller {}: \"to\" names no state of the layer (\"{}\"); skipped", at, to);
        return false;
    }
    if (t.contains("exitTime")) {
        // A value that is not a number leaves hasExitTime false, so the transition then depends on
        // its conditions alone, and is dropped below if it has none.
        out.hasExitTime = ReadNumber(t, "exitTime", out.exitTime, at);
        if (out.hasExitTime && out.exitTime < 0) {
            log::Error("animator controller {}: exitTime {} is negative; 0 is used", at, out.exitTime);
            out.exitTime = 0;
        }
    }
    float duration = 0;
    // The duration is read only to warn about it and is not stored. A duration of 0 asks for what
    // happens anyway and gives no warning.
    if (ReadNumber(t, "duration", duration, at) && duration != 0) {
        log::Warning("animator controller {}: states do not blend, duration {} is taken as 0", at, duration);
    }
    ReadNumber(t, "offset", out.offset, at);
    if (auto it = t.find("canTransitionToSelf"); it != t.end() && it->is_boolean()) {
        out.canTransitionToSelf = it->get<bool>();
    }
    if (auto it = t.find("conditions"); it != t.end()) {
        if (!it->is_array()) {
            log::Error("animator controller {}: \"conditions\" must be an array; skipped", at);
            return false;
        }
        // One bad condition drops the whole transition. Leaving out just that condition would let
        // the transition fire in cases the file meant to rule out.
        for (size_t c = 0; c < it->size(); ++c) {
            const Json& cond = (*it)[c];
            std::string cAt = at + " condition " + std::to_string(c);
            AnimatorCondition parsed;
            std::string name = cond.is_object() ? ReadString(cond, "parameter") : std::string();
            // A condition that is not an object gives the name "", which is never found because
            // Parse refuses parameters without a name. Past the check below, `cond` is therefore
            // an object and the index is valid for parameters().
            parsed.parameter = controller.FindParameter(name);
            if (parsed.parameter < 0) {
                log::Error("animator controller {}: no parameter \"{}\"; the transition is skipped", cAt,
                           name);
                return false;
            }
            std::string mode = ReadString(cond, "mode");
            AnimatorParameterType type = controller.parameters()[static_cast<size_t>(parsed.parameter)].type;
            if (!ParseMode(mode, parsed.mode) || !ModeFits(parsed.mode, type)) {
                log::Error(
                    "animator controller {}: mode \"{}\" cannot test parameter \"{}\"; the transition is "
                    "skipped",
                    cAt, mode, name);
                return false;
            }
            // Optional: without a "value" the threshold stays 0, so "greater" alone tests for more
            // than 0.
            ReadNumber(cond, "value", parsed.threshold, cAt);
            out.conditions.push_back(parsed);
        }
    }
    // With neither an exit time nor a condition nothing would say when to leave the source state.
    // This comes last because a bad exitTime counts as none.
    if (!out.hasExitTime && out.conditions.empty()) {
        log::Error("animator controller {}: a transition needs conditions or an exit time; skipped", at);
        return false;
    }
    return true;
}

}  // namespace

// Returns the index in `states`, or -1. Names are unique within a layer, since Parse skips
// repeats, so the first match is the only one. An empty name finds nothing in a parsed layer.
int AnimatorLayerDef::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Fills a controller that is still writable and hands it out as const, so nothing changes it once
// animators share it. Apart from a document that is not an object, faults cost only the entry or
// the field they are in.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& document,
                                                                    const std::string& where) {
    if (!document.is_object()) {
        log::Error("animator controller {}: the document must be a JSON object", where);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->where_ = where;

    if (auto it = document.find("parameters"); it != document.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& p = (*it)[i];
            std::string at = where + " parameter " + std::to_string(i);
            AnimatorParameter param;
            param.name = p.is_object() ? ReadString(p, "name") : std::string();
            std::string type = p.is_object() ? ReadString(p, "type") : std::string();
            if (param.name.empty() || !ParseParameterType(type, param.type)) {
                log::Error(
                    "animator controller {}: needs a \"name\" and a \"type\" of float, int, bool or "
                    "trigger (found {}); skipped",
                    at, p.dump());
                continue;
            }
            // The first declaration wins. Checking before anything is stored keeps the map and the
            // vector in step, with one entry each for a name.
            if (controller->parameterIndex_.count(param.name) != 0) {
                log::Error(
                    "animator controller {}: parameter \"{}\" is declared twice; the second is skipped", at,
                    param.name);
                continue;
            }
            // A boolean is turned into 1 or 0 here because ReadNumber would refuse it. Either form
            // is accepted whatever the parameter's type.
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean()) {
                    param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                } else {
                    ReadNumber(p, "default", param.defaultValue, at);
                }
            }
            // The size before the push is the index the parameter is about to get. If entry 1 of
            // three is skipped, entry 2 gets index 1. The map entry must be made first, as the
            // push moves the name out of `param`.
            controller->parameterIndex_.emplace(param.name, static_cast<int>(controller->parameters_.size()));
            controller->parameters_.push_back(std::move(param));
        }
    } else if (it != document.end()) {
        log::Error("animator controller {}: \"parameters\" must be an array; none are read", where);
    }

    auto layers = document.find("layers");
    if (layers == document.end() || !layers->is_array() || layers->empty()) {
        log::Error(
            "animator controller {}: \"layers\" must be a non-empty array; the controller has no states",
            where);
        // Not null: the parameters read so far are kept, and layers() is empty, which users of the
        // controller must allow for.
        return controller;
    }
    for (size_t l = 0; l < layers->size(); ++l) {
        const Json& layerDoc = (*layers)[l];
        std::string layerAt = where + " layer " + std::to_string(l);
        AnimatorLayerDef layer;
        layer.name = layerDoc.is_object() ? ReadString(layerDoc, "name") : std::string();
        if (layer.name.empty()) {
            layer.name = l == 0 ? "Base Layer" : "Layer " + std::to_string(l);
        }
        auto states = layerDoc.is_object() ? layerDoc.find("states") : layerDoc.end();
        if (!layerDoc.is_object() || states == layerDoc.end() || !states->is_array()) {
            log::Error("animator controller {}: a layer needs a \"states\" array; the layer is empty",
                       layerAt);
        } else {
            for (size_t s = 0; s < states->size(); ++s) {
                std::string stateAt = layerAt + " state " + std::to_string(s);
                if (!(*states)[s].is_object()) {
                    log::Error("animator controller {}: a state must be an object; skipped", stateAt);
                    continue;
                }
                AnimatorStateDef state = ParseState((*states)[s], stateAt);
                // The name must be unique because transitions and defaultState refer to states by
                // name. The first state of a name stays and later ones are skipped, which moves
                // the states after them up by one.
                if (state.name.empty() || layer.FindState(state.name) >= 0) {
                    log::Error(
                        "animator controller {}: a state needs a name not used before in its layer "
                        "(\"{}\"); skipped",
                        stateAt, state.name);
                    continue;
                }
                layer.states.push_back(std::move(state));
            }
        }
        std::string defaultName = layerDoc.is_object() ? ReadString(layerDoc, "defaultState") : std::string();
        // A missing defaultState reads as "", which matches no state, so it takes the same path as
        // an unknown name: state 0 with a warning. An empty layer gets -1 without that warning,
        // and code using defaultState as an index must check for it.
        layer.defaultState = layer.FindState(defaultName);
        if (layer.defaultState < 0) {
            if (!layer.states.empty()) {
                log::Warning("animator controller {}: defaultState \"{}\" names no state; \"{}\" is used",
                             layerAt, defaultName, layer.states[0].name);
            }
            layer.defaultState = layer.states.empty() ? -1 : 0;
        }
        // Read after all the layer's states, so a transition may name states in any order of the
        // file.
        if (auto it = layerDoc.is_object() ? layerDoc.find("transitions") : layerDoc.end();
            layerDoc.is_object() && it != layerDoc.end()) {
            if (!it->is_array()) {
                log::Error("animator controller {}: \"transitions\" must be an array; none are read",
                           layerAt);
            }
            std::vector<AnimatorTransition> fromAny;
            std::vector<AnimatorTransition> fromState;
            // The array test in the loop is needed because size() also counts an object's members
            // and is 1 for a string or number, which would start the loop on something that cannot
            // be indexed.
            for (size_t t = 0; it->is_array() && t < it->size(); ++t) {
                AnimatorTransition transition;
                if (ParseTransition((*it)[t], layer, *controller,
                                    layerAt + " transition " + std::to_string(t), transition)) {
                    (transition.from < 0 ? fromAny : fromState).push_back(std::move(transition));
                }
            }
            // Any-state transitions go in front, each group in file order. A file listing A to B,
            // * to C, B to A, * to D ends up as * to C, * to D, A to B, B to A.
            layer.transitions = std::move(fromAny);
            layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        }
        // A faulty layer is added too, if need be without states, so a layer's index is always its
        // position in the file, unlike that of states and parameters.
        controller->layers_.push_back(std::move(layer));
    }
    return controller;
}

}  // namespace engine
