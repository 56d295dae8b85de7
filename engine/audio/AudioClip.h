#pragma once
// A sound held in memory: 16-bit samples, its rate and channel count, and the
// length in seconds that timing (sources, pools) goes by. Shared, immutable.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

    // The file's name without folder and extension ("SR01_换弹").
    const std::string& name() const { return name_; }
    // The resource path it was loaded from ("Audio/SR01_换弹"); empty when made in code.
    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Interleaved by channel.
    const std::vector<int16_t>& samples() const { return samples_; }
    // Frames (samples per channel).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / frequency_; }
    // Distinct for every clip made in this process; backends key their caches on it.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::string resourcePath_;
    int frequency_;
    int channels_;
    std::vector<int16_t> samples_;
    uint64_t id_;
};

}  // namespace engine
