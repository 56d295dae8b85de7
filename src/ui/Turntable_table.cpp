/*
 * Turns the wheel frame by frame and pays for the place where it stops. startturn draws a random
 * budget and keeps the end callback; Update burns the budget and adds the curve's speed to env3.z;
 * when the budget is gone, Settle turns that angle into a slot, pays it through the menu port and
 * runs the callback. Awake comes first, since it corrects count and takes the starting angles from
 * the transform.
 */
#include "src/ui/Turntable_table.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Curve.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/Ports.h"

namespace reef {

void Turntable_table::Reflect(engine::TypeBuilder<Turntable_table>& t) {
    t.Field("arrow", &Turntable_table::arrow)
        .Field("animcurve", &Turntable_table::animcurve)
        .Field("moneylist", &Turntable_table::moneylist)
        .Field("taglist", &Turntable_table::taglist)
        .Field("count", &Turntable_table::count);
}

int Turntable_table::SlotAt(float zDegrees, int count) {
    if (count <= 0 || !std::isfinite(zDegrees)) {
        return 0;
    }
    // For 7 slots this is 51: 120 degrees falls in slot 2, while 358 gives 7, which the last line
    // wraps to 0.
    const int slotDegrees = 360 / count;
    if (slotDegrees <= 0) {
        return 0;
    }
    // fmod keeps the sign, so -30 stays negative and becomes 330 below, which is slot 6 of 7.
    float turned = std::fmod(zDegrees, 360.0f);
    if (turned < 0) {
        turned += 360.0f;
    }
    const int k = static_cast<int>(turned / static_cast<float>(slotDegrees));
    // The whole-degree slots leave a few degrees before 360: they count as slot 0 again.
    return ((k % count) + count) % count;
}

void Turntable_table::Awake() {
    if (count <= 0) {
        engine::log::Error("Turntable_table {}: count {} is no number of slots; 7 are used", path(), count);
        count = 7;
    }
    angle = 360 / count;
    rect = dynamic_cast<engine::RectTransform*>(transform());
    env3 = transform()->localEulerAngles();
    if (moneylist.size() != static_cast<size_t>(count)) {
        engine::log::Error("Turntable_table {}: {} amounts for {} slots; a slot without one pays nothing",
                           path(), moneylist.size(), count);
    }
    for (size_t i = 0; i < taglist.size(); ++i) {
        if (engine::Text* label = taglist[i].get()) {
            label->SetText(i < moneylist.size() ? std::to_string(moneylist[i]) : "");
        }
    }
}

int Turntable_table::gettag() const {
    return SlotAt(env3.z, count);
}

void Turntable_table::startturn(std::function<void()> end) {
    countnumber = index = static_cast<float>(world().random().Range(30, 60));
    start = true;
    vid = std::move(end);
}

void Turntable_table::Update() {
    if (!start) {
        return;
    }
    // The draw is new each frame and averages about 10 units a second, so a budget of 30 lasts
    // around 3 seconds.
    index -= static_cast<float>(time().deltaTime) * static_cast<float>(world().random().Range(0, 100)) * 0.2f;
    // A budget of 40 with 10 left gives 0.75; the last step can go slightly past 1.
    const float spent = countnumber > 0 ? 1.0f - index / countnumber : 1.0f;
    env3.z = std::fmod(env3.z + engine::EvaluateCurve(animcurve, spent) * kTopSpeed, 360.0f);
    transform()->SetLocalEulerAngles(env3);
    if (index <= 0) {
        // Read after the last turn, so the prize is the slot the pointer shows.
        Settle();
    }
}

void Turntable_table::Settle() {
    // Cleared before the callback runs: a spin started from there sets it again, and clearing it
    // afterwards would stop that spin.
    start = false;
    const int slot = gettag();
    const int money = slot < static_cast<int>(moneylist.size()) ? moneylist[static_cast<size_t>(slot)] : 0;
    engine::log::Info("幸运转盘{}", money);  // the prize's own line in the log
    if (money > 0) {
        Port<IMainMenu>(world()).AddMoney(money, kCoins);
    }
    // Taken first: the end may start the next spin.
    std::function<void()> end = std::move(vid);
    vid = {};
    if (end) {
        end();
    }
}

}  // namespace reef
