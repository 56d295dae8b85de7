// The SDK configuration file's reader.
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "src/data/SdkConfig.h"

using namespace reef;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SdkConfig config;
    // A marker value that a refused text must leave standing.
    config.basic.Version = "untouched";
    const bool read = ReadSdkConfig(fuzz::AsText(data, size), "fuzz.json", config);
    if (!read) {
        REEF_FUZZ_CHECK(config.basic.Version == "untouched");
    }
    // Adjust events may be present only in a block marked valid, whatever the text held and
    // whether or not the read succeeded.
    REEF_FUZZ_CHECK(config.adjust.Vaild || config.adjust.events.empty());
    return 0;
}
