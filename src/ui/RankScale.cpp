/*
 * Converts between stars and places on one linear scale: StarsOfRow multiplies by the stars per
 * place, PlaceFor divides by them, and both round through RoundHalfEven.
 */
#include "src/ui/RankScale.h"

#include <climits>
#include <cmath>

namespace reef {

int RoundHalfEven(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double whole = std::floor(static_cast<double>(value));
    const double rest = static_cast<double>(value) - whole;
    double rounded = whole;
    // 2.5 stays at 2 and 3.5 becomes 4; the floor makes -1.5 a whole of -2 with rest 0.5, so it
    // stays at -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        rounded = whole + 1.0;
    }
    if (rounded >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (rounded <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

int StarsOfRow(int totalRank, int64_t itemIndex) {
    if (totalRank <= 0) {
        return 0;
    }
    const float perPlace = kRankTopStars / static_cast<float>(totalRank);
    return RoundHalfEven(perPlace * static_cast<float>(itemIndex));
}

int PlaceFor(int totalRank, int stars) {
    if (totalRank <= 0) {
        return totalRank;
    }
    const float perPlace = kRankTopStars / static_cast<float>(totalRank);
    // With 3000 players a place costs 5 stars, so 1000 stars give 3000 - 200 = 2800.
    const long long place =
        static_cast<long long>(totalRank) - RoundHalfEven(static_cast<float>(stars) / perPlace);
    return place <= 0 ? 1 : static_cast<int>(place);
}

float OwnRowY(int place) {
    if (place >= 5 || place < 1) {
        return 400.0f;
    }
    // Places 1 to 4 give 700, 630, 560 and 480.
    const float lift = place == 1 ? 380.0f : place == 2 ? 390.0f : 400.0f;
    return 400.0f - 80.0f * static_cast<float>(place) + lift;
}

}  // namespace reef
