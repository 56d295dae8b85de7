// Prints the digest of a fixed stage run, so separate processes and builds
// (the -O0 test build, an -O2 build) can be compared:
//   reef_stage_digest DATA_DIR [STAGE FRAMES SEED script|bot]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/HeadlessGame.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [STAGE FRAMES SEED script|bot]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const int stage = argc > 2 ? std::atoi(argv[2]) : 1;
    const uint64_t frames = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 600;
    const uint32_t seed = argc > 4 ? static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 20261222;
    const bool bot = argc > 5 && std::string(argv[5]) == "bot";
    std::filesystem::remove_all(data);
    reef::app::StageDigest digest;
    {
        reef::app::HeadlessGame game(REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR, data, seed);
        digest = reef::app::RunStageForDigest(
            game, stage, frames, bot ? reef::app::DigestInput::Bot : reef::app::DigestInput::Script);
    }
    std::filesystem::remove_all(data);
    std::printf("stage=%d seed=%u input=%s %s\n", stage, seed, bot ? "bot" : "script",
                reef::app::FormatDigest(digest).c_str());
    return digest.creatures > 0 ? 0 : 1;
}
