/*
 * Takes scaled frame time off the remainder; at exactly zero the object stays on one more frame.
 */
#include "src/ui/closetime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace reef {

void closetime::Update() {
    left_ -= static_cast<float>(time().deltaTime);
    if (left_ < 0) {
        gameObject()->SetActive(false);
    }
}

}  // namespace reef
