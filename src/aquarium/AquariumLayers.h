#pragma once
// The layer the bowl's camera sees: decorations, food and the fish bodies.

namespace reef::aquarium {

inline constexpr int kBowlLayer = 15;

}  // namespace reef::aquarium
