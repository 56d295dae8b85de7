#pragma once
// Reads a video file with libavformat and libavcodec: its pictures one after
// the other as RGBA (scaled by libswscale to fit kMaxEdge), and its whole
// sound track as 16-bit samples. Made and used on one thread. The libav
// libraries are loaded with the decoder module when the first file is opened.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct VideoFrame {
    double time = 0;  // seconds from the start of the video
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

struct DecodedAudio {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

class VideoDecoder {
public:
    // Pictures larger than this on either side are scaled down to fit.
    static constexpr int kMaxEdge = 1280;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False (logged with the file and the reason) when it has no video track
    // that can be decoded.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool isOpen() const;

    // Size of the pictures handed out.
    int width() const;
    int height() const;
    // Seconds; 0 when the file does not say.
    double duration() const;
    // Pictures a second; 25 when the file does not say.
    double frameRate() const;

    // The next picture; false at the end of the file, or on a damaged file (logged once).
    bool ReadFrame(VideoFrame& out);
    // Back to the first picture; false (logged) when the file cannot seek.
    bool Rewind();

    // The sound track, at most `maxSeconds` of it, as 16-bit samples in at
    // most two channels; nothing when there is none or it cannot be decoded (logged).
    std::optional<DecodedAudio> ReadAudio(double maxSeconds = 120) const;

    // Where the decoder module is looked for: next to the executable, then where the build made it.
    static std::filesystem::path ModulePath();

private:
    std::unique_ptr<class VideoDecoderImpl> impl_;  // null until a file is opened
};

}  // namespace engine
