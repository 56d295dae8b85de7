#pragma once
// The lure a bait shot drops: every half second for as long as it lives (the
// shot destroys it after 10 s) it calls fish around it to a point beside it,
// each collider in reach having a one-in-five chance per pulse. A fish it has
// called before gets a smaller burst of speed than a newcomer.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class BirdBase;

class Bait : public engine::Component {
public:
    // Seconds of scaled time between pulses; the first comes on the first frame.
    static constexpr float kPulseSeconds = 0.5f;
    // Reach of a pulse, in world units, over every layer.
    static constexpr float kRadius = 12.0f;
    // Percent chance, drawn per collider in reach, that the collider is looked at.
    static constexpr int kLureChance = 20;
    // The speed bursts (seconds, times the row speed) of a newly lured fish and of one lured again.
    static constexpr int kNewLureSeconds = 5;
    static constexpr float kNewLureSpeed = 5.0f;
    static constexpr int kAgainLureSeconds = 3;
    static constexpr float kAgainLureSpeed = 3.0f;
    // What the player sees where the lure lies: a glowing capsule and its trail.
    static constexpr const char* kLookPath = "Prefabs/Particle/Lure";

    // Seconds until the next pulse.
    float lasttime = 0;
    // Fish this lure has already called.
    std::vector<engine::Ref<BirdBase>> birdlist;
    // Scatter of the lure point: each axis from -longs to longs - 1.
    int longs = 2;

    // One pulse.
    void blast();
    // A lure point beside the bait.
    glm::vec3 getv3();
    // Pulses so far (what a test or a log line counts).
    int pulses() const { return pulses_; }

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<Bait>& type);

private:
    int pulses_ = 0;
};

}  // namespace reef
