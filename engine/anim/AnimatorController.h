#pragma once
// The state machine an Animator runs, read from a JSON resource
// ("Animators/Weapon"): parameters, layers of states with their lengths, loop
// flags and animation events, and the transitions between them. Immutable once
// read; animators share it. The file format is in engine/anim/README.md.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The value an animator starts with (bools and triggers: 0 or 1).
    float defaultValue = 0;
};

struct AnimationEventInfo {
    float time = 0;  // normalised time within one pass, 0..1
    std::string function;
    float value = 0;
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;  // name an override controller replaces the length by
    float length = 1;  // seconds of one pass at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEventInfo> events;  // sorted by time
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // −1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalised time of the source state
    float offset = 0;                  // normalised time the target starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    // Any-state transitions first, then the others, each group in file order.
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    // Reads a controller document; every problem is logged with `where` (the
    // resource path) and the entry at fault, which is skipped. Null only when
    // the document is not an object.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& document,
                                                           const std::string& where);

    const std::string& where() const { return where_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayerDef>& layers() const { return layers_; }
    // Index of the parameter, or −1.
    int FindParameter(std::string_view name) const;

private:
    std::string where_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayerDef> layers_;
    std::map<std::string, int, std::less<>> parameterIndex_;
};

}  // namespace engine
