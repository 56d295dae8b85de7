#pragma once
// One recipe per sound of the game: what each AudioType name sounds like.

#include <cstdint>
#include <vector>

#include "src/core/AudioType.h"

namespace synth {

// 16-bit mono samples at kRate; music and ambience loops end where they begin.
std::vector<int16_t> Synthesize(reef::AudioType type);

}  // namespace synth
