#pragma once
// Runs an animator controller on a scene object: per layer one current state
// whose normalised time advances with scaled time × speed, transitions driven
// by parameters and exit times, and animation events handed to the object's
// IAnimationEventReceiver components. No poses: the game reads states and times.

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

struct AnimatorStateInfo {
    std::string name;  // empty when the layer has no state
    std::string layerName;
    // Passes done: 0.5 is half way through the first; grows past 1 for looping
    // and non-looping states alike (a non-looping state then rests on its end).
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass, after any clip override
    float speed = 1;   // the state's own speed
    bool loop = false;

    // "Aim" or "Base Layer.Aim".
    bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
public:
    // Plays on from where the state is when given this as the normalised time.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Multiplies every state's speed; 2 plays twice as fast, 0 holds.
    float speed = 1;

    void Awake() override;
    void Update() override;

    // --- controller ---
    // Loads it through the world's AnimatorControllers; every layer restarts in
    // its default state and parameters take their defaults.
    void SetController(std::string_view resourcePath);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetOverrideController(std::shared_ptr<const AnimatorOverrideController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::string& controllerPath() const { return controllerPath_; }
    bool hasController() const { return controller_ != nullptr; }

    // --- parameters (a missing name or a wrong type is logged once per name) ---
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // --- states ---
    // Switches the layer to `state` at once. Layer −1: the first layer that has
    // it. With kKeepTime a state that is already playing goes on, another starts at 0.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int layerCount() const;

    // Fields in documents: "controller" (resource path), "speed".
    static void Reflect(TypeBuilder<Animator>& type);

private:
    struct LayerRun {
        int state = -1;
        double time = 0;       // normalised
        bool fresh = true;     // the next step also fires events at `time` itself
        uint64_t entries = 0;  // counts state entries, so a step notices a switch made by an event
    };

    void Reset();
    void Enter(size_t layer, int state, double normalizedTime);
    float StateLength(const AnimatorStateDef& state) const;
    // Advances one layer; false when the animator was destroyed by an event receiver.
    bool StepLayer(size_t layer, double dt);
    bool FireEvents(size_t layer, const AnimatorStateDef& state, double from, double to, bool inclusiveFrom);
    bool TakeTransition(size_t layer, double previous);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& state, double previous,
                         double now) const;
    int Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorOverrideController> override_;
    std::vector<float> values_;  // one per parameter; bools and triggers 0 or 1
    std::vector<LayerRun> layers_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
