#pragma once
// A food pellet dropped into the bowl: it sinks and spins, and once a second
// until a fish has claimed it, it calls the nearest fish sensors around it.
// It is gone after 13 seconds, eaten or not.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace reef {

class show_fish;

class foodbasic : public engine::Component {
public:
    static constexpr double kLifeSeconds = 13.0;
    // Units per second it sinks, degrees per second it spins about its z axis.
    static constexpr float kSinkSpeed = 2.0f;
    static constexpr float kSpin = 300.0f;
    // Seconds between searches for an eater, and their reach.
    static constexpr float kSearchEvery = 1.0f;
    static constexpr float kSearchRadius = 10.0f;
    // What a fish's food sensor is named and where it lies.
    static constexpr const char* kSensorName = "touchs";
    static constexpr const char* kSensorLayer = "fish";

    int type = 0;  // 0 plant food, otherwise meat
    // The height it comes to rest at (the bowl's floor); it sinks no further.
    float floor = -1.0e9f;
    float addfishtime = 0;
    engine::Ref<show_fish> eatfish;
    glm::vec4 grass{0.45f, 0.8f, 0.3f, 1.0f};
    glm::vec4 meat{0.85f, 0.35f, 0.3f, 1.0f};

    // One search: the first unclaimed fish sensor in reach claims the pellet.
    void FindEater();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<foodbasic>& type);
};

}  // namespace reef
