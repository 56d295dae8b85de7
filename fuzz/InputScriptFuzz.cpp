// The --script reader.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/InputScript.h"
#include "fuzz/FuzzCheck.h"

// Either the script is refused with a message, or each entry it yields must be within range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::ParseInputScript(reef::fuzz::AsText(data, size), "fuzz.json", error);
    if (!script) {
        REEF_FUZZ_CHECK(!error.empty());
        return 0;
    }
    // Entries sharing a frame are allowed: frames 3, 3, 5 pass, while 5, 3 stops the run.
    REEF_FUZZ_CHECK(std::is_sorted(script->begin(), script->end(),
                                   [](const auto& a, const auto& b) { return a.frame < b.frame; }));
    for (const engine::ScriptedInput& in : *script) {
        // Rules out infinities and NaN, which ordinary range comparisons could let through.
        REEF_FUZZ_CHECK(std::isfinite(in.position.x) && std::isfinite(in.position.y) &&
                        std::isfinite(in.notches));
        REEF_FUZZ_CHECK(in.button >= 0 && in.button <= 2);
    }
    return 0;
}
