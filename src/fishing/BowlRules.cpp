#include "src/fishing/BowlRules.h"

#include <algorithm>

namespace reef {

double BowlRules::Accrue(double waiting, double hourly, double hours, double cap) {
    const double grown = std::min(waiting + hourly * hours, cap);
    // A clock set back makes the hours negative: the waiting income shrinks by
    // the same rule, but collecting must never take money away.
    return std::max(grown, 0.0);
}

}  // namespace reef
