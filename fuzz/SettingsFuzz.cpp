// The settings file and --set: any text layered over the shipped keys, then
// every key read back as each kind the game asks for.
#include <cstdint>
#include <string>

#include "engine/io/Settings.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reef::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = reef::fuzz::AsText(data, size);
    engine::Settings settings;
    settings.Set("port", 80);
    settings.Set("appName", "reefhunt");
    if (!settings.LoadText(text, "fuzz.json")) {
        REEF_FUZZ_CHECK(settings.GetInt("port") == 80);
    }
    settings.ApplyOverride(text);
    settings.ApplyOverride("logServerUrl=" + std::string(text));
    for (const auto& [key, value] : settings.values().items()) {
        settings.GetString(key);
        settings.GetInt(key);
        settings.GetDouble(key);
        settings.GetBool(key);
    }
    return 0;
}
