#pragma once
// The simulated world ranking's one rule: stars map to places linearly, the best
// rival holding about 15000 stars, at 15000 / totalRank stars per place. Worked in
// 32-bit floats and rounded half to even, as the saved places were made.

#include <cstdint>

namespace reef {

inline constexpr float kRankTopStars = 15000.0f;

// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(float value);
// Stars shown on row `itemIndex` (rows counted from the bottom of the ranking); 0 when
// `totalRank` is not a usable size.
int StarsOfRow(int totalRank, int64_t itemIndex);
// The place `stars` earn among `totalRank` players, 1 at best; `totalRank` itself when the
// size is not usable (at or below 0).
int PlaceFor(int totalRank, int stars);
// Height of the player's own row over the list for a place: the top four glide to their
// own heights, every other place sits five rows above the bottom.
float OwnRowY(int place);

}  // namespace reef
