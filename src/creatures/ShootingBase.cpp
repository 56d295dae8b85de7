#include "src/creatures/ShootingBase.h"

namespace reef {

int ShootingBase::Attacked(int power, engine::Transform* /*hit*/, bool /*hitother*/) {
    return power;
}

}  // namespace reef
