#pragma once
// Reading and writing RIFF/WAVE sound files: PCM 8, 16, 24 or 32 bits and
// 32-bit float in, 16-bit PCM out. Standalone (standard library only), so the
// build-time sound baker shares it with the game.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavData {
    int frequency = 0;  // frames per second
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved by channel
    // Set when the file was readable but not quite right (a short data chunk);
    // the caller logs it.
    std::string warning;
};

// The sound in a WAV file's bytes, or nothing with `error` saying what is wrong.
std::optional<WavData> ParseWav(std::string_view bytes, std::string& error);

// A 16-bit PCM WAV file of interleaved samples.
std::string EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels);

}  // namespace engine
