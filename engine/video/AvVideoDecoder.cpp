/*
 * Decodes a video file with FFmpeg's libraries into RGBA pictures, and its sound into 16-bit
 * samples. Open builds a State holding the container, the decoder and the reusable buffers;
 * ReadFrame then pulls one picture at a time until the end, and Rewind makes the same State
 * readable again. ReadAudio opens the file a second time with contexts of its own, so it does not
 * disturb the picture position. The code is a module entered through a C factory function, which
 * also connects its log to the host's.
 */
#include "engine/video/AvVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The buffer has the size libav sets for its messages and starts zeroed, so it is a valid string
// in any case.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libav release functions take the address of a pointer and null it. Here that is only the
// parameter's copy, which is enough because the unique_ptr is already letting go. Closing the
// input also closes the file, which freeing the context alone would not do.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

// Opens the file and the decoder of its best stream of `type`; false (with `error`) when there is none.
bool OpenStream(const std::filesystem::path& file, AVMediaType type, FormatPtr& format, CodecPtr& codec,
                int& streamIndex, std::string& error) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot be opened (" + AvError(rc) + ")";
        return false;
    }
    // Owned from here on, so every later return closes the file; a failed open leaves nothing to
    // own.
    format.reset(raw);
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) {
        error = "has no readable streams (" + AvError(rc) + ")";
        return false;
    }
    const AVCodec* decoder = nullptr;
    // The two -1 values ask for no particular stream and no related one; the call also picks the
    // matching decoder.
    streamIndex = av_find_best_stream(format.get(), type, -1, -1, &decoder, 0);
    if (streamIndex < 0 || decoder == nullptr) {
        error = type == AVMEDIA_TYPE_VIDEO ? "has no video track this build can decode"
                                           : "has no sound track this build can decode";
        return false;
    }
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec) {
        error = "the decoder could not be made";
        return false;
    }
    // Copies size, format and codec headers from the container, which the decoder may need before
    // its first packet.
    avcodec_parameters_to_context(codec.get(), format->streams[streamIndex]->codecpar);
    // Two threads are plenty for promotional clips and leave the frame thread its core.
    codec->thread_count = 2;
    // Parameters and thread count must be set before this call, as opening the decoder puts them
    // to use.
    rc = avcodec_open2(codec.get(), decoder, nullptr);
    if (rc < 0) {
        error = std::string("its ") + decoder->name + " decoder would not start (" + AvError(rc) + ")";
        return false;
    }
    return true;
}

}  // namespace

// Everything that belongs to one open file, so closing or replacing it is a single pointer change.
struct AvVideoDecoder::State {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwsContext* scaler = nullptr;
    int outWidth = 0;
    int outHeight = 0;
    // The file has no more packets and the decoder has been told so, but it may still hold
    // pictures to hand out.
    bool draining = false;
    // Nothing more will come; ReadFrame returns false until Rewind clears this.
    bool ended = false;
    // Not cleared by Rewind, so a looping clip with damage logs it once per opening.
    bool reportedDamage = false;

    // The scaler is a raw pointer, as sws_getCachedContext replaces it in place; freeing null does
    // nothing.
    ~State() { sws_freeContext(scaler); }
};

AvVideoDecoder::AvVideoDecoder() = default;

// Defined here because destroying the state needs State to be a complete type.
AvVideoDecoder::~AvVideoDecoder() = default;

bool AvVideoDecoder::Open(const std::filesystem::path& file) {
    // libav's own messages go to stderr in its own words; our log says what failed and where.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    // The old video is closed before the new one is tried, and state_ is set only at the very end,
    // so a failed Open leaves the decoder closed.
    Close();
    // Kept apart from the state because ReadAudio opens the file again by this path.
    file_ = file;
    auto state = std::make_unique<State>();
    std::string error;
    if (!state->frame || !state->packet) {
        log::Error("video {}: out of memory", file.string());
        return false;
    }
    if (!OpenStream(file, AVMEDIA_TYPE_VIDEO, state->format, state->codec, state->stream, error)) {
        log::Error("video {} {}", file.string(), error);
        return false;
    }
    const int w = state->codec->width;
    const int h = state->codec->height;
    if (w <= 0 || h <= 0) {
        log::Error("video {} has pictures of no size ({}x{})", file.string(), w, h);
        return false;
    }
    // Shrinks to fit the longest edge and never enlarges. If the limit were 1000, a 2000x1000
    // video would get scale 0.5 and come out as 1000x500.
    const double scale = std::min(1.0, static_cast<double>(VideoDecoder::kMaxEdge) / std::max(w, h));
    // At least one pixel: a very thin picture could otherwise round to zero.
    state->outWidth = std::max(1, static_cast<int>(std::lround(w * scale)));
    state->outHeight = std::max(1, static_cast<int>(std::lround(h * scale)));
    state_ = std::move(state);
    return true;
}

void AvVideoDecoder::Close() {
    state_.reset();
}

bool AvVideoDecoder::isOpen() const {
    return state_ != nullptr;
}

int AvVideoDecoder::width() const {
    return state_ ? state_->outWidth : 0;
}

int AvVideoDecoder::height() const {
    return state_ ? state_->outHeight : 0;
}

double AvVideoDecoder::duration() const {
    if (!state_) {
        return 0;
    }
    const AVStream* s = state_->format->streams[state_->stream];
    // The stream's own length is preferred and is counted in its time base: 450000 at 1/90000 is 5
    // seconds. The container's length, in AV_TIME_BASE units, is the fallback, and 0 means
    // unknown.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        return static_cast<double>(s->duration) * av_q2d(s->time_base);
    }
    if (state_->format->duration > 0) {
        return static_cast<double>(state_->format->duration) / AV_TIME_BASE;
    }
    return 0;
}

double AvVideoDecoder::frameRate() const {
    if (!state_) {
        return 25;
    }
    const AVRational r = state_->format->streams[state_->stream]->avg_frame_rate;
    // A rate of 30000/1001 gives about 29.97. An unset rate has a zero denominator and must not be
    // divided; it falls back to 25, as do rates of 1000 and above.
    const double fps = r.den != 0 ? av_q2d(r) : 0;
    return fps > 0 && fps < 1000 ? fps : 25;
}

// Asks the decoder for a picture first and feeds it one packet whenever it wants more, since one
// packet need not yield one picture. The size written to `out` is the same for each frame, even if
// the stream changes its own.
bool AvVideoDecoder::ReadFrame(VideoFrame& out) {
    if (!state_ || state_->ended) {
        return false;
    }
    State& s = *state_;
    for (;;) {
        int rc = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (rc == 0) {
            break;
        }
        if (rc == AVERROR_EOF) {
            s.ended = true;
            return false;
        }
        // EAGAIN only means that input is needed; any other code ends playback.
        if (rc != AVERROR(EAGAIN)) {
            if (!s.reportedDamage) {
                log::Warning("video {}: a picture could not be decoded ({}); playback ends there",
                             file_.string(), AvError(rc));
                s.reportedDamage = true;
            }
            s.ended = true;
            return false;
        }
        // No input is left to give, so asking again would loop for nothing.
        if (s.draining) {
            s.ended = true;
            return false;
        }
        // The decoder wants more: the next packet of our stream, or the end.
        for (;;) {
            rc = av_read_frame(s.format.get(), s.packet.get());
            if (rc < 0) {
                s.draining = true;
                // The null packet starts draining, so pictures still buffered in the decoder come
                // out before the end. A read error is treated like the end of the file.
                avcodec_send_packet(s.codec.get(), nullptr);
                break;
            }
            if (s.packet->stream_index == s.stream) {
                const int sent = avcodec_send_packet(s.codec.get(), s.packet.get());
                // Each successful read hands over a reference that must be released, for our
                // stream here and for the others below.
                av_packet_unref(s.packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN) && !s.reportedDamage) {
                    log::Warning("video {}: a damaged packet is skipped ({})", file_.string(), AvError(sent));
                    s.reportedDamage = true;
                }
                break;
            }
            av_packet_unref(s.packet.get());
        }
    }

    AVFrame* f = s.frame.get();
    // Reuses the scaler while the source size and format stay the same, and builds another if they
    // change in mid-stream.
    s.scaler =
        sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), s.outWidth,
                             s.outHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        log::Error("video {}: its pictures ({}) cannot be converted", file_.string(),
                   av_get_pix_fmt_name(static_cast<AVPixelFormat>(f->format)));
        av_frame_unref(f);
        s.ended = true;
        return false;
    }
    out.width = s.outWidth;
    out.height = s.outHeight;
    // Rows are packed without padding at four bytes a pixel: 640x360 takes 921600 bytes, with a
    // stride of 2560.
    out.rgba.resize(static_cast<size_t>(s.outWidth) * static_cast<size_t>(s.outHeight) * 4);
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {s.outWidth * 4, 0, 0, 0};
    sws_scale(s.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    const AVStream* stream = s.format->streams[s.stream];
    int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        pts = f->pts;
    }
    // Some streams do not start at zero. With a start of 90000, a time stamp of 180000 in units of
    // 1/90000 becomes 1.0 second; times before the start are held at 0.
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    out.time = pts == AV_NOPTS_VALUE
                   ? 0
                   : std::max(0.0, static_cast<double>(pts - start) * av_q2d(stream->time_base));
    av_frame_unref(f);
    return true;
}

bool AvVideoDecoder::Rewind() {
    if (!state_) {
        return false;
    }
    State& s = *state_;
    const int rc = av_seek_frame(s.format.get(), s.stream, 0, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        log::Warning("video {} cannot go back to its start ({})", file_.string(), AvError(rc));
        return false;
    }
    // Drops pictures left from the old position and takes the decoder out of draining; without it
    // the decoder would go on reporting the end. A failed seek returns earlier and leaves the
    // flags as they were.
    avcodec_flush_buffers(s.codec.get());
    s.draining = false;
    s.ended = false;
    return true;
}

std::optional<DecodedAudio> AvVideoDecoder::ReadAudio(double maxSeconds) const {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    std::string error;
    if (!OpenStream(file_, AVMEDIA_TYPE_AUDIO, format, codec, stream, error)) {
        // Many clips are silent on purpose: not worth a warning.
        log::Info("video {} {}; it plays without sound", file_.string(), error);
        return std::nullopt;
    }
    const int rate = codec->sample_rate;
    if (rate <= 0 || rate > 384000) {
        log::Warning("video {}: its sound has an unusable rate ({} Hz); it plays without sound",
                     file_.string(), rate);
        return std::nullopt;
    }
    // Mono stays mono, and anything above two channels is mixed down, so six become stereo.
    const int channels = std::clamp(codec->ch_layout.nb_channels, 1, 2);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* rawSwr = nullptr;
    // The rate is the same on both sides; only the sample format and the channel layout are
    // converted.
    int rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout,
                                 codec->sample_fmt, rate, 0, nullptr);
    // Takes ownership before the check, so the failing path frees it as well.
    std::unique_ptr<SwrContext, SwrCloser> swr(rawSwr);
    if (rc < 0 || swr_init(swr.get()) < 0) {
        log::Warning("video {}: its sound cannot be converted; it plays without sound", file_.string());
        return std::nullopt;
    }
    DecodedAudio audio;
    audio.frequency = rate;
    audio.channels = channels;
    // Counts single samples over all channels: 10 seconds of stereo at 48000 Hz is 960000.
    const size_t limit = static_cast<size_t>(maxSeconds * rate) * static_cast<size_t>(channels);
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    std::vector<int16_t> block;
    auto take = [&](AVFrame* f) {
        // An upper bound on what can come out, including samples the converter still holds. A null
        // frame asks for just those.
        const int capacity = swr_get_out_samples(swr.get(), f != nullptr ? f->nb_samples : 0);
        if (capacity <= 0) {
            return;
        }
        block.resize(static_cast<size_t>(capacity) * static_cast<size_t>(channels));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(block.data())};
        const int got = swr_convert(swr.get(), out, capacity,
                                    f != nullptr ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                    f != nullptr ? f->nb_samples : 0);
        if (got > 0) {
            // The converter reports samples per channel, so the count is multiplied by the
            // channels to cover the interleaved block.
            audio.samples.insert(audio.samples.end(), block.begin(),
                                 block.begin() + static_cast<ptrdiff_t>(got) * channels);
        }
    };
    // One packet may hold several frames or none yet, so this takes whatever is ready.
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            take(frame.get());
            av_frame_unref(frame.get());
        }
    };
    // The limit is checked between packets, so the last one may run past it and is trimmed below.
    // Packets the decoder refuses are skipped.
    while (audio.samples.size() < limit && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) >= 0) {
            drain();
        }
        av_packet_unref(packet.get());
    }
    // Empties the decoder first and the converter after it; the other way round, the decoder's
    // last frames would arrive behind the converter's tail.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    take(nullptr);
    if (audio.samples.size() > limit) {
        // Cuts on a whole group of channels, so left and right stay paired.
        audio.samples.resize(limit - limit % static_cast<size_t>(channels));
    }
    av_channel_layout_uninit(&outLayout);
    if (audio.samples.empty()) {
        return std::nullopt;
    }
    return audio;
}

namespace log {

namespace {
// Null until the factory below is called; lines written before that are dropped.
void (*hostWrite)(LogLevel, std::string_view) = nullptr;
}  // namespace

// This module's lines go to the game's log (its captures included), not to a copy of its own.
void Write(LogLevel level, std::string_view message) {
    if (hostWrite != nullptr) {
        hostWrite(level, message);
    }
}

}  // namespace log

}  // namespace engine

// C linkage keeps the symbol's name unmangled. The log function is stored before the decoder is
// made and is shared by the whole module, so the latest call decides where lines go. The caller
// owns the returned object.
extern "C" engine::VideoDecoderImpl* reef_make_video_decoder(void (*write)(engine::LogLevel,
                                                                           std::string_view)) {
    engine::log::hostWrite = write;
    return new engine::AvVideoDecoder();
}
