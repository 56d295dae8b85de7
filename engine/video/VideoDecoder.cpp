/*
 * Hands each call on to a decoder that comes from a separately loaded module. The first Open loads
 * the module through DecoderModule, asks its entry point for a decoder and keeps that in impl_;
 * later opens reuse it. Until then the getters answer with fixed defaults and the reading calls
 * report failure, so callers need no check of their own.
 */
#include "engine/video/VideoDecoder.h"

#include <dlfcn.h>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoderImpl.h"

namespace engine {

namespace {

// Loaded once and kept for the process's life: decoders made from it may live until the end.
MakeVideoDecoderFn DecoderModule() {
    // The static runs its initialiser once, so a failure is remembered too: after a null result
    // later opens fail at once, without another dlopen.
    static const MakeVideoDecoderFn make = []() -> MakeVideoDecoderFn {
        const std::filesystem::path path = VideoDecoder::ModulePath();
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            log::Error("video: the decoder module {} cannot be loaded: {}", path.string(), dlerror());
            return nullptr;
        }
        auto* found = reinterpret_cast<MakeVideoDecoderFn>(dlsym(module, kMakeVideoDecoderSymbol));
        if (found == nullptr) {
            log::Error("video: the decoder module {} has no {}", path.string(), kMakeVideoDecoderSymbol);
        }
        return found;
    }();
    return make;
}

}  // namespace

VideoDecoder::VideoDecoder() = default;

// Defined here because unique_ptr needs the complete VideoDecoderImpl to delete it, and the header
// only declares that class.
VideoDecoder::~VideoDecoder() = default;

std::filesystem::path VideoDecoder::ModulePath() {
    std::error_code ec;
    // On Linux this link names the running executable, so the search does not depend on the
    // working directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / REEF_VIDEO_MODULE_NAME;
        if (std::filesystem::exists(beside, ec)) {
            return beside;
        }
    }
    return REEF_VIDEO_MODULE_PATH;
}

bool VideoDecoder::Open(const std::filesystem::path& file) {
    if (!impl_) {
        const MakeVideoDecoderFn make = DecoderModule();
        if (make == nullptr) {
            log::Error("video {} cannot be played: no decoder module", file.string());
            return false;
        }
        // The decoder logs through the function passed here. Close leaves impl_ in place, so one
        // decoder serves file after file.
        impl_.reset(make(&log::Write));
    }
    return impl_->Open(file);
}

void VideoDecoder::Close() {
    if (impl_) {
        impl_->Close();
    }
}

bool VideoDecoder::isOpen() const {
    return impl_ && impl_->isOpen();
}

int VideoDecoder::width() const {
    return impl_ ? impl_->width() : 0;
}

int VideoDecoder::height() const {
    return impl_ ? impl_->height() : 0;
}

double VideoDecoder::duration() const {
    return impl_ ? impl_->duration() : 0;
}

double VideoDecoder::frameRate() const {
    // Not zero, since VideoPlayer divides by the rate to get one picture's time.
    return impl_ ? impl_->frameRate() : 25;
}

bool VideoDecoder::ReadFrame(VideoFrame& out) {
    return impl_ && impl_->ReadFrame(out);
}

bool VideoDecoder::Rewind() {
    return impl_ && impl_->Rewind();
}

std::optional<DecodedAudio> VideoDecoder::ReadAudio(double maxSeconds) const {
    return impl_ ? impl_->ReadAudio(maxSeconds) : std::nullopt;
}

}  // namespace engine
