#pragma once
// The video decoder proper, on libavformat, libavcodec, libswscale and libswresample;
// built into the module VideoDecoder loads (see VideoDecoderImpl.h).

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/video/VideoDecoderImpl.h"

namespace engine {

class AvVideoDecoder final : public VideoDecoderImpl {
public:
    AvVideoDecoder();
    ~AvVideoDecoder() override;
    AvVideoDecoder(const AvVideoDecoder&) = delete;
    AvVideoDecoder& operator=(const AvVideoDecoder&) = delete;

    bool Open(const std::filesystem::path& file) override;
    void Close() override;
    bool isOpen() const override;
    int width() const override;
    int height() const override;
    double duration() const override;
    double frameRate() const override;
    bool ReadFrame(VideoFrame& out) override;
    bool Rewind() override;
    std::optional<DecodedAudio> ReadAudio(double maxSeconds) const override;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::filesystem::path file_;
};

}  // namespace engine
