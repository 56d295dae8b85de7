/*
 * Encodes RGB pictures and mono float samples into one MP4 file through libavcodec and
 * libavformat. Open builds both encoders, their streams, the output file and two reusable frames
 * inside a State. AddPicture and AddSound then fill a frame, stamp it from a running count and
 * send it to its encoder, after which Drain hands the finished packets to the muxer. Finish
 * flushes the encoders, writes the trailer and drops the State, so the add methods and Finish
 * itself need a successful Open before them.
 */
#include "tools/promo_media/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>

namespace promo {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the libav objects through raw pointers that start as null, so a State dropped halfway
// through Open can still be destroyed. The two streams belong to `format` and are freed with it.
struct VideoWriter::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    int64_t nextPicture = 0;
    int64_t nextSample = 0;
    std::vector<float> pendingSound;
    bool headerWritten = false;
    std::string file;

    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            // avformat_free_context does not close the file, so it is closed first. Muxers flagged
            // AVFMT_NOFILE do their own I/O and have no `pb` to close.
            if ((format->oformat->flags & AVFMT_NOFILE) == 0) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }

    // One frame sent in can give no packet or several, so this loops until the encoder has no
    // more. EAGAIN means it wants another frame and EOF that it is fully flushed; both count as
    // success.
    bool Drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
                return true;
            }
            if (rc < 0) {
                std::fprintf(stderr, "promo_media: encoding %s failed: %s\n", file.c_str(),
                             AvError(rc).c_str());
                return false;
            }
            // The encoder counts in its own time base, but avformat_write_header may have given
            // the stream another. With 1/25 in and 1/12800 out, picture 3 becomes 3 * 512 = 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, which is why the loop can
            // reuse it without an unref.
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0) {
                std::fprintf(stderr, "promo_media: writing %s failed: %s\n", file.c_str(),
                             AvError(w).c_str());
                return false;
            }
        }
    }
};

// Constructor and destructor live here because unique_ptr can only delete a State whose full
// definition is visible.
VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

// Works on a local State and moves it into state_ after the header is written, so an early return
// frees whatever was set up so far.
bool VideoWriter::Open(const std::string& file, int width, int height, int fps, int sampleRate) {
    auto s = std::make_unique<State>();
    s->file = file;
    int rc = avformat_alloc_output_context2(&s->format, nullptr, "mp4", file.c_str());
    if (rc < 0 || s->format == nullptr) {
        std::fprintf(stderr, "promo_media: no mp4 writer for %s: %s\n", file.c_str(), AvError(rc).c_str());
        return false;
    }
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (videoCodec == nullptr || audioCodec == nullptr) {
        std::fprintf(stderr, "promo_media: this libavcodec lacks the MPEG-4 or AAC encoder\n");
        return false;
    }
    s->videoStream = avformat_new_stream(s->format, nullptr);
    s->video = avcodec_alloc_context3(videoCodec);
    s->video->width = width;
    s->video->height = height;
    // One tick per picture, which lets AddPicture use a plain count as timestamp: at 25 fps
    // picture 50 is shown at 2 s.
    s->video->time_base = AVRational{1, fps};
    s->video->framerate = AVRational{fps, 1};
    s->video->pix_fmt = AV_PIX_FMT_YUV420P;
    s->video->gop_size = fps;
    s->video->bit_rate = 900000;
    // MP4 keeps the codec setup in its header and not in the packets. The flag has to be set
    // before avcodec_open2 to take effect.
    if ((s->format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        s->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    rc = avcodec_open2(s->video, videoCodec, nullptr);
    if (rc < 0) {
        std::fprintf(stderr, "promo_media: the MPEG-4 encoder would not start: %s\n", AvError(rc).c_str());
        return false;
    }
    // Copied after the encoder is open, because opening it produces the setup data the header
    // needs.
    avcodec_parameters_from_context(s->videoStream->codecpar, s->video);
    s->videoStream->time_base = s->video->time_base;

    s->audioStream = avformat_new_stream(s->format, nullptr);
    s->audio = avcodec_alloc_context3(audioCodec);
    s->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s->audio->sample_rate = sampleRate;
    av_channel_layout_default(&s->audio->ch_layout, 1);
    s->audio->bit_rate = 64000;
    s->audio->time_base = AVRational{1, sampleRate};
    if ((s->format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        s->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    rc = avcodec_open2(s->audio, audioCodec, nullptr);
    if (rc < 0) {
        std::fprintf(stderr, "promo_media: the AAC encoder would not start: %s\n", AvError(rc).c_str());
        return false;
    }
    avcodec_parameters_from_context(s->audioStream->codecpar, s->audio);
    s->audioStream->time_base = s->audio->time_base;

    // The file is created only once both encoders run, so a missing or refused encoder leaves no
    // empty file behind.
    rc = avio_open(&s->format->pb, file.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        std::fprintf(stderr, "promo_media: cannot create %s: %s\n", file.c_str(), AvError(rc).c_str());
        return false;
    }
    rc = avformat_write_header(s->format, nullptr);
    if (rc < 0) {
        std::fprintf(stderr, "promo_media: cannot start %s: %s\n", file.c_str(), AvError(rc).c_str());
        return false;
    }
    s->headerWritten = true;
    s->picture = av_frame_alloc();
    s->picture->format = AV_PIX_FMT_YUV420P;
    s->picture->width = width;
    s->picture->height = height;
    av_frame_get_buffer(s->picture, 0);
    s->sound = av_frame_alloc();
    s->sound->format = AV_SAMPLE_FMT_FLTP;
    s->sound->sample_rate = sampleRate;
    av_channel_layout_default(&s->sound->ch_layout, 1);
    // The encoder takes sound in frames of a fixed size; a frame_size of 0 would mean that it
    // accepts other lengths, and 1024 is then used.
    s->sound->nb_samples = s->audio->frame_size > 0 ? s->audio->frame_size : 1024;
    av_frame_get_buffer(s->sound, 0);
    s->packet = av_packet_alloc();
    // Input and output sizes are equal, so only the pixel format changes.
    s->scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                               SWS_BICUBIC, nullptr, nullptr, nullptr);
    state_ = std::move(s);
    return state_->scaler != nullptr;
}

// `rgb` must hold width * height * 3 bytes without row padding; for 640 x 360 that is 360 rows of
// 1920 bytes.
bool VideoWriter::AddPicture(const std::vector<uint8_t>& rgb) {
    State& s = *state_;
    // The encoder may still hold a reference to the last picture's buffer, so the frame gets a new
    // one if needed before it is overwritten.
    av_frame_make_writable(s.picture);
    const uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {s.video->width * 3};
    sws_scale(s.scaler, planes, strides, 0, s.video->height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.nextPicture++;
    return avcodec_send_frame(s.video, s.picture) >= 0 && s.Drain(s.video, s.videoStream);
}

// Accepts chunks of any length and keeps the remainder for the next call. With 882 samples a call
// and frames of 1024, the first call sends nothing, the second sends one frame and keeps 740.
bool VideoWriter::AddSound(const std::vector<float>& samples) {
    State& s = *state_;
    s.pendingSound.insert(s.pendingSound.end(), samples.begin(), samples.end());
    const auto frameSize = static_cast<size_t>(s.sound->nb_samples);
    while (s.pendingSound.size() >= frameSize) {
        av_frame_make_writable(s.sound);
        std::copy_n(s.pendingSound.begin(), frameSize, reinterpret_cast<float*>(s.sound->data[0]));
        s.pendingSound.erase(s.pendingSound.begin(),
                             s.pendingSound.begin() + static_cast<ptrdiff_t>(frameSize));
        s.sound->pts = s.nextSample;
        s.nextSample += static_cast<int64_t>(frameSize);
        if (avcodec_send_frame(s.audio, s.sound) < 0 || !s.Drain(s.audio, s.audioStream)) {
            return false;
        }
    }
    return true;
}

bool VideoWriter::Finish() {
    State& s = *state_;
    // A null frame tells an encoder that its input has ended, so that the Drain calls below run
    // until EOF.
    avcodec_send_frame(s.video, nullptr);
    avcodec_send_frame(s.audio, nullptr);
    const bool ok = s.Drain(s.video, s.videoStream) && s.Drain(s.audio, s.audioStream);
    const int rc = av_write_trailer(s.format);
    state_.reset();
    return ok && rc >= 0;
}

}  // namespace promo
