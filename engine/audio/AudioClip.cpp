#include "engine/audio/AudioClip.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      // A clip never divides by zero, whatever it was made from.
      frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      samples_(std::move(samples)),
      id_(nextClipId++) {}

}  // namespace engine
