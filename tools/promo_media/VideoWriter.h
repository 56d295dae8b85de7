#pragma once
// Writes an MP4 file with libavformat/libavcodec's own encoders: MPEG-4 Part 2
// pictures and AAC sound, both built into every Debian libavcodec.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace promo {

class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // False (printed to stderr) when the file or an encoder cannot be set up.
    bool Open(const std::string& file, int width, int height, int fps, int sampleRate);
    // One picture, RGB rows from the top.
    bool AddPicture(const std::vector<uint8_t>& rgb);
    // Mono samples in -1..1 at the sample rate given to Open.
    bool AddSound(const std::vector<float>& samples);
    bool Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace promo
