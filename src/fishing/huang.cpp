/*
 * Moves a share between 0 and 1 and turns at each end, clamped so the object never overshoots; one
 * way takes half a second.
 */
#include "src/fishing/huang.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace reef {

void huang::Start() {
    startv3 = transform()->localPosition();
}

void huang::Update() {
    const float step = kSpeed * static_cast<float>(time().deltaTime);
    add += isleft ? -step : step;
    if (add > 1) {
        add = 1;
        isleft = true;
    } else if (add < 0) {
        add = 0;
        isleft = false;
    }
    transform()->SetLocalPosition(startv3 + movev3 * add);
}

}  // namespace reef
