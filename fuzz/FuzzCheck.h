#pragma once
// What every fuzz target shares: quiet logs, and a check that stops the run
// with a message when a property the reader promises does not hold.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

#define REEF_FUZZ_CHECK(condition)                                                              \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: does not hold: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace reef::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Log lines cost more than the reading they describe, and nobody reads them here.
inline void Quiet() {
    engine::log::SetPrinting(false);
}

}  // namespace reef::fuzz
