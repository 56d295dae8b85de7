/*
 * Steps each layer once per update: its time advances, the events it crossed go to receivers on
 * the same object, then at most one transition is taken. The controller is shared and only read;
 * each animator keeps its own parameter values and layer runs, which Reset rebuilds whenever a
 * controller is set. A receiver may destroy the animator, swap the controller or play another
 * state in the middle of a step, so the step checks for all three before it goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Sums of 1/50 s steps fall just short of round values: a time this close to
// an event or an exit time has reached it.
constexpr double kTimeEpsilon = 1e-6;
// Events of at most this many passes fire in one step (a tiny looping clip at high speed).
constexpr double kMaxPassesPerStep = 64;

}  // namespace

// The length test comes before the index, which keeps stateName[layerName.size()] in range. For
// layer "Base Layer" (10) and state "Aim" (3) only a 14-character name with a dot at index 10 gets
// through. Without a current state nothing matches, not even an empty name.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) {
        return false;
    }
    if (stateName == name) {
        return true;
    }
    return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controllerPath_).Field("speed", &Animator::speed);
}

// Reflection fills in only the path, and this turns it into a controller. One already set from
// code is kept.
void Animator::Awake() {
    if (!controller_ && !controllerPath_.empty()) {
        // The copy is needed: SetController assigns controllerPath_ and then goes on reading its
        // argument, which would dangle if it were a view of that same string.
        SetController(std::string(controllerPath_));
    }
}

void Animator::SetController(std::string_view resourcePath) {
    controllerPath_ = std::string(resourcePath);
    override_.reset();
    controller_ = resourcePath.empty() ? nullptr : world().Service<AnimatorControllers>().Load(resourcePath);
    Reset();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controllerPath_ = controller ? controller->where() : std::string();
    override_.reset();
    controller_ = std::move(controller);
    Reset();
}

// States, parameters and transitions come from the base controller; the override only changes
// lengths, through StateLength. Null leaves the animator without a controller.
void Animator::SetOverrideController(std::shared_ptr<const AnimatorOverrideController> controller) {
    override_ = std::move(controller);
    controller_ = override_ ? override_->base() : nullptr;
    controllerPath_ = controller_ ? controller_->where() : std::string();
    Reset();
}

// Keeps values_ in the order of the controller's parameters and layers_ in the order of its
// layers, which the index lookups elsewhere rely on. Entry counts start over here, so a count
// alone cannot reveal a controller swap; the pointer is compared too.
void Animator::Reset() {
    values_.clear();
    layers_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimatorParameter& p : controller_->parameters()) {
        values_.push_back(p.defaultValue);
    }
    layers_.resize(controller_->layers().size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        Enter(l, controller_->layers()[l].defaultState, 0);
    }
}

// Negative and non-finite times become 0. The count rises even when a state is entered again, so a
// restart is noticed although the state index is unchanged.
void Animator::Enter(size_t layer, int state, double normalizedTime) {
    LayerRun& run = layers_[layer];
    run.state = state;
    run.time = std::isfinite(normalizedTime) ? std::max(0.0, normalizedTime) : 0.0;
    run.fresh = true;
    ++run.entries;
}

float Animator::StateLength(const AnimatorStateDef& state) const {
    if (override_) {
        if (const AnimationClip* clip = override_->Find(state.clip)) {
            return clip->length;
        }
    }
    return state.length;
}

void Animator::Update() {
    if (!controller_) {
        return;
    }
    // A negative speed holds the animation still rather than running it backwards, so time within
    // a state never decreases.
    const double dt = std::max(0.0, time().deltaTime * static_cast<double>(speed));
    // Holding a reference keeps the old controller alive during the loop, so a new one cannot take
    // its address and pass the comparison below.
    const auto controller = controller_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!StepLayer(l, dt)) {
            return;  // destroyed by an event receiver
        }
        if (controller_ != controller) {
            return;  // an event receiver swapped the controller: its layers start next frame
        }
    }
}

bool Animator::StepLayer(size_t layer, double dt) {
    // Keeps `state` below valid even if a receiver replaces the controller while events are
    // firing.
    const auto controller = controller_;
    LayerRun& run = layers_[layer];
    if (run.state < 0) {
        return true;
    }
    const AnimatorStateDef& state = controller->layers()[layer].states[static_cast<size_t>(run.state)];
    const double previous = run.time;
    // Passes per second: a state of 0.5 s at speed 2 runs 4 passes a second, so a 0.02 s step adds
    // 0.08.
    const double rate = std::max(0.0, static_cast<double>(state.speed)) / StateLength(state);
    const bool fresh = run.fresh;
    // Time and the fresh flag are stored before events fire. A receiver then reads the time at the
    // end of the step, and a Play it makes is not overwritten afterwards.
    run.time = previous + dt * rate;
    run.fresh = false;
    const uint64_t entry = run.entries;
    if (!FireEvents(layer, state, previous, run.time, fresh)) {
        return false;
    }
    // The controller is compared first, because after a swap layers_ may be shorter and the index
    // out of range.
    if (controller_ != controller || layers_[layer].entries != entry) {
        return true;  // an event played another state: it moves from the next frame
    }
    // On the first step the start is moved back a little so that an exit time equal to the entry
    // time counts as crossed. For a looping state entered at 0.5 with exit time 0.5, the pass
    // count goes from -1 to 0; without the shift it would be 0 both times.
    TakeTransition(layer, fresh ? previous - 2 * kTimeEpsilon : previous);
    return true;
}

// Returns false only when the animator was destroyed. The range excludes `from` and includes `to`,
// so with steps 0.40 to 0.42 and 0.42 to 0.44 an event at 0.42 fires once, in the first. Right
// after entry `from` is included as well, or an event at the entry time would be lost.
bool Animator::FireEvents(size_t layer, const AnimatorStateDef& state, double from, double to,
                          bool inclusiveFrom) {
    if (state.events.empty() || to < from) {
        return true;
    }
    // The receivers are looked up once per step; one destroyed by an earlier event is skipped.
    std::vector<Ref<IAnimationEventReceiver>> receivers;
    bool looked = false;
    // Held locally because a receiver may destroy the animator, after which no member may be read,
    // only this.
    const auto life = this->life();
    const auto controller = controller_;
    const uint64_t entry = layers_[layer].entries;

    auto inRange = [&](double point) {
        if (point > to + kTimeEpsilon) {
            return false;
        }
        return inclusiveFrom ? point >= from - kTimeEpsilon : point > from + kTimeEpsilon;
    };
    // False to stop: the animator is gone, or the event switched state or controller.
    auto fire = [&](const AnimationEventInfo& ev) {
        if (!looked) {
            for (IAnimationEventReceiver* r : gameObject()->GetComponents<IAnimationEventReceiver>()) {
                receivers.emplace_back(r);
            }
            looked = true;
        }
        bool heard = false;
        for (const auto& receiver : receivers) {
            if (IAnimationEventReceiver* r = receiver.get()) {
                heard = true;
                r->OnAnimationEvent(ev.function, ev.value);
                if (!life->alive) {
                    return false;
                }
            }
        }
        if (!heard) {
            WarnOnce("event:" + ev.function,
                     fmt::format("Animator on \"{}\": animation event \"{}\" of state \"{}\" has no receiver "
                                 "(no IAnimationEventReceiver on the object)",
                                 path(), ev.function, state.name));
        }
        return controller_ == controller && layers_[layer].entries == entry;
    };

    double firstPass = 0;
    double lastPass = 0;
    // A state that does not loop has only pass 0, so its events fire once however far the time
    // runs on. For a looping one, a step from 0.95 to 1.05 covers passes 0 and 1, and an event at
    // 0.02 fires at 1.02. The lower bound of 0 matters at time 0, where the epsilon would give
    // pass -1.
    if (state.loop) {
        firstPass = std::max(0.0, std::floor(from - kTimeEpsilon));
        lastPass = std::floor(to + kTimeEpsilon);
        if (lastPass - firstPass > kMaxPassesPerStep) {
            log::Warning(
                "Animator on \"{}\": state \"{}\" ran {} passes in one step; events of the last {} fire",
                path(), state.name, lastPass - firstPass, kMaxPassesPerStep);
            firstPass = lastPass - kMaxPassesPerStep;
        }
    }
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        // Receivers hear events pass by pass, and within a pass in the order the state lists them.
        for (const AnimationEventInfo& ev : state.events) {
            if (inRange(pass + ev.time) && !fire(ev)) {
                // After a Play or a controller swap the old state's remaining events are dropped,
                // yet the result is still true because the animator lives.
                return life->alive;
            }
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& state, double previous,
                               double now) const {
    const double exit = t.exitTime;
    // Here the exit stays open once reached, so a transition whose conditions fail now can still
    // be taken on a later step. An exit time of 2.5 means two and a half passes since time 0.
    if (!state.loop || exit >= 1) {
        return now >= exit - kTimeEpsilon;
    }
    // A looping state offers the exit once per pass, when its time goes past n + exitTime.
    auto reached = [&](double at) { return std::floor(at - exit + kTimeEpsilon); };
    return reached(now) >= 0 && reached(now) > reached(previous);
}

// All conditions must hold; a transition without any passes and depends on its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v != 0;
                break;
            case ConditionMode::IfNot:
                holds = v == 0;
                break;
            case ConditionMode::Greater:
                holds = v > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Both sides are rounded because integers are stored as floats.
                holds = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEqual:
                holds = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// The first transition in list order that passes every test wins, so the order in the controller
// is a priority.
bool Animator::TakeTransition(size_t layer, double previous) {
    const AnimatorLayerDef& def = controller_->layers()[layer];
    const LayerRun& run = layers_[layer];
    const AnimatorStateDef& state = def.states[static_cast<size_t>(run.state)];
    for (const AnimatorTransition& t : def.transitions) {
        // A negative `from` means any state. Such a transition skips the state it leads to unless
        // canTransitionToSelf is set, which keeps it from restarting that state on each step while
        // its conditions hold.
        if (t.from >= 0 ? t.from != run.state : (t.to == run.state && !t.canTransitionToSelf)) {
            continue;
        }
        if (t.hasExitTime && !ExitTimeReached(t, state, previous, run.time)) {
            continue;
        }
        if (!ConditionsHold(t)) {
            continue;
        }
        // The triggers it tested are used up.
        for (const AnimatorCondition& c : t.conditions) {
            // Triggers are cleared only by a transition that is taken; a failed test leaves them
            // set. Layers share the values and step in order, so a trigger used by layer 0 is
            // already gone for layer 1 in the same update.
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger) {
                values_[static_cast<size_t>(c.parameter)] = 0;
            }
        }
        // Time that ran past the exit point is not carried over: the new state starts exactly at
        // the offset.
        Enter(layer, t.to, t.offset);
        return true;
    }
    return false;
}

// The set is not cleared by Reset, so a message stays silent for the rest of the animator's life,
// even under another controller.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) {
        log::Warning("{}", message);
    }
}

// Gives the index into values_, or -1 after a warning, which callers treat as "do nothing" or as a
// zero result. A missing name warns once whatever the operation; a wrong type warns once per
// operation and name.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const {
    if (!controller_) {
        WarnOnce("nocontroller", fmt::format("Animator on \"{}\": {}(\"{}\") with no controller; ignored",
                                             path(), operation, name));
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce(std::string("missing:") + std::string(name),
                 fmt::format("Animator on \"{}\": {}(\"{}\"): controller {} has no such parameter; ignored",
                             path(), operation, name, controller_->where()));
        return -1;
    }
    if (controller_->parameters()[static_cast<size_t>(index)].type != type) {
        WarnOnce(
            std::string("type:") + operation + std::string(name),
            fmt::format("Animator on \"{}\": {}(\"{}\"): the parameter in {} is of another type; ignored",
                        path(), operation, name, controller_->where()));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        values_[static_cast<size_t>(i)] = value;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) {
        // A float holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
        values_[static_cast<size_t>(i)] = static_cast<float>(value);
    }
}

// Nothing switches here: the next Update tests the trigger. Setting it twice before then counts as
// once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        values_[static_cast<size_t>(i)] = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
        values_[static_cast<size_t>(i)] = 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<size_t>(i)])) : 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        WarnOnce("nocontroller", fmt::format("Animator on \"{}\": Play(\"{}\") with no controller; ignored",
                                             path(), stateName));
        return;
    }
    const auto& defs = controller_->layers();
    int state = -1;
    if (layer < 0) {
        // The loop stops as soon as a state is found, so `layer` is left at the index of the layer
        // that has it.
        for (size_t l = 0; l < defs.size() && state < 0; ++l) {
            state = defs[l].FindState(stateName);
            layer = static_cast<int>(l);
        }
    } else if (static_cast<size_t>(layer) < defs.size()) {
        state = defs[static_cast<size_t>(layer)].FindState(stateName);
    }
    if (state < 0) {
        WarnOnce(
            fmt::format("play:{}:{}", stateName, layer),
            fmt::format("Animator on \"{}\": Play(\"{}\", layer {}): controller {} has no such state there; "
                        "ignored",
                        path(), stateName, layer, controller_->where()));
        return;
    }
    const auto l = static_cast<size_t>(layer);
    // Infinity compares exactly, so no ordinary time is mistaken for it. Any other value restarts
    // the state even if it is already playing.
    if (normalizedTime == kKeepTime) {
        if (layers_[l].state == state) {
            return;
        }
        normalizedTime = 0;
    }
    Enter(l, state, normalizedTime);
}

// The result is a copy, so it does not follow later steps. The layer name is filled in even when
// the layer has no state, while the state name stays empty.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        WarnOnce(
            fmt::format("layer:{}", layer),
            fmt::format("Animator on \"{}\": there is no layer {} (the controller has {}); an empty state is "
                        "returned",
                        path(), layer, layers_.size()));
        return info;
    }
    const AnimatorLayerDef& def = controller_->layers()[static_cast<size_t>(layer)];
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    info.layerName = def.name;
    if (run.state < 0) {
        return info;
    }
    const AnimatorStateDef& state = def.states[static_cast<size_t>(run.state)];
    info.name = state.name;
    info.normalizedTime = static_cast<float>(run.time);
    info.length = StateLength(state);
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

// Answers without logging, so it can be used to test for a state before Play, which warns when
// there is none.
bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && layer >= 0 && static_cast<size_t>(layer) < controller_->layers().size() &&
           controller_->layers()[static_cast<size_t>(layer)].FindState(state) >= 0;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

}  // namespace engine
