#pragma once
// What VideoDecoder forwards to: the decoder proper lives in a module of its own
// (AvVideoDecoder, linked with the libav libraries) that is loaded the first time a
// video is opened, so a start that shows no video does not map those libraries.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoDecoderImpl {
public:
    virtual ~VideoDecoderImpl() = default;
    virtual bool Open(const std::filesystem::path& file) = 0;
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double duration() const = 0;
    virtual double frameRate() const = 0;
    virtual bool ReadFrame(VideoFrame& out) = 0;
    virtual bool Rewind() = 0;
    virtual std::optional<DecodedAudio> ReadAudio(double maxSeconds) const = 0;
};

// The module's one entry point: a new decoder whose log lines go through `write`.
using MakeVideoDecoderFn = VideoDecoderImpl* (*)(void (*write)(LogLevel, std::string_view));
inline constexpr const char* kMakeVideoDecoderSymbol = "reef_make_video_decoder";

}  // namespace engine
