#pragma once
// The prize turntable's wheel: seven slots of a whole 51 degrees each (the three
// degrees left over belong to slot 0), amounts set on the template, a spin that
// runs on a random budget along the template's speed curve and pays the slot
// under the pointer once when it stops.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace reef {

class Turntable_table : public engine::Component {
public:
    static constexpr int kCoins = 2;
    // Degrees per frame at full speed.
    static constexpr float kTopSpeed = 15.0f;

    // --- set in the template ---
    engine::Ref<engine::GameObject> arrow;
    // The wheel's speed over a spin: keys of (fraction of the budget spent, share of the top speed).
    std::vector<glm::vec2> animcurve;
    // The slot amounts, and the texts that show them, clockwise from slot 0.
    std::vector<int> moneylist;
    std::vector<engine::Ref<engine::Text>> taglist;

    int count = 7;
    int angle = 0;  // degrees of a slot: 360 / count in whole numbers
    engine::Ref<engine::RectTransform> rect;
    bool start = false;
    float index = 0;        // spin budget left
    float countnumber = 0;  // the budget the spin started with
    glm::vec3 env3{0.0f};   // the wheel's angles, z in 0..360
    std::function<void()> vid;

    void Awake() override;
    void Update() override;

    // Starts a spin; `end` runs once it has stopped and paid.
    void startturn(std::function<void()> end);
    // The slot under the pointer.
    int gettag() const;
    // The slot under the pointer for a wheel turned by `zDegrees`, with slots of 360 / count
    // whole degrees: any angle, the turns before it taken off.
    static int SlotAt(float zDegrees, int count);

    static void Reflect(engine::TypeBuilder<Turntable_table>& t);

private:
    void Settle();
};

}  // namespace reef
