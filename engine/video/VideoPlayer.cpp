/*
 * Plays a video by comparing picture times with a clock that Update advances. Play opens or
 * rewinds the file, shows the first picture and keeps the following one decoded in next_, with
 * haveNext_ telling whether it is valid. Update shows the latest picture that has come due, and
 * after the last one either stops or rewinds for another pass. Sound is read whole when a file is
 * opened and is started afresh with each pass, which brings it back in step with the pictures.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"

namespace engine {

namespace {

// A hitch (loading, a slow frame) shows the picture that is due, skipping the
// ones in between, but never decodes more than this many in one frame.
constexpr int kMaxPicturesPerFrame = 8;

// The longest sound track kept in memory.
constexpr double kMaxSoundSeconds = 120;

}  // namespace

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetTexture", &VideoPlayer::targetTexture);
}

void RegisterVideoTypes(ComponentRegistry& registry) {
    registry.Add<VideoPlayer>("VideoPlayer");
}

void VideoPlayer::Awake() {
    if (playOnAwake && !url.empty()) {
        Play();
    }
}

bool VideoPlayer::Open() {
    // Playing the same file again only rewinds, so the clip and texture already made are kept and
    // the sound is not decoded a second time.
    if (decoder_.isOpen() && openUrl_ == url) {
        return decoder_.Rewind();
    }
    ReleaseSound();
    prepared_ = false;
    openUrl_.clear();
    if (url.empty()) {
        log::Error("video player {}: no file to play", path());
        return false;
    }
    if (!decoder_.Open(url)) {
        return false;
    }
    // Set only after a successful open. After a failure it stays empty, so the next Play tries the
    // file again rather than rewinding it.
    openUrl_ = url;
    if (auto audio = decoder_.ReadAudio(kMaxSoundSeconds)) {
        clip_ = std::make_shared<AudioClip>(std::filesystem::path(url).stem().string(), audio->frequency,
                                            audio->channels, std::move(audio->samples));
    }
    // One image serves every file this player opens, so its id stays the same when the url
    // changes.
    if (!texture_) {
        texture_ = std::make_shared<UiImage>();
        texture_->id = NextUiImageId();
    }
    return true;
}

AudioSource* VideoPlayer::Source() {
    auto* source = GetComponent<AudioSource>();
    if (source == nullptr) {
        source = gameObject()->AddComponent<AudioSource>();
    }
    return source;
}

bool VideoPlayer::Play() {
    // Cleared first, so that a Play which fails below leaves the player stopped.
    playing_ = false;
    if (!Open()) {
        return false;
    }
    clock_ = 0;
    shown_ = 0;
    haveNext_ = decoder_.ReadFrame(next_);
    if (!haveNext_) {
        log::Error("video {} has no picture that can be shown", url);
        return false;
    }
    Show(next_);
    // May find nothing: a file with a single picture still plays, and Update ends the pass after
    // one picture's time.
    haveNext_ = decoder_.ReadFrame(next_);
    prepared_ = true;
    playing_ = true;
    if (clip_) {
        AudioSource* source = Source();
        // Update restarts the sound at each new pass. A source looping by itself would drift from
        // the pictures when the two lengths differ.
        source->SetLoop(false);
        source->SetClip(clip_);
        source->Play();
    }
    return true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    // The source belongs to the game object and may have been given another clip since; that one
    // is left playing.
    if (auto* source = GetComponent<AudioSource>(); source != nullptr && clip_ && source->clip() == clip_) {
        source->Stop();
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    if (auto* source = GetComponent<AudioSource>(); source != nullptr && clip_ && source->clip() == clip_) {
        source->Pause();
    }
}

void VideoPlayer::Show(const VideoFrame& picture) {
    texture_->width = picture.width;
    texture_->height = picture.height;
    texture_->rgba = picture.rgba;
    // The id does not change between pictures, so the version is what tells one from the next.
    ++texture_->version;
    ++shown_;
    shownTime_ = picture.time;
    if (RawImage* target = targetTexture.get()) {
        target->image = texture_;
    }
}

void VideoPlayer::Update() {
    if (!playing_) {
        return;
    }
    clock_ += Component::time().unscaledDeltaTime;
    const VideoFrame* due = nullptr;
    VideoFrame latest;
    // With pictures every 0.04 seconds and the clock at 0.10, this takes those at 0.04 and 0.08
    // and leaves 0.12 in next_. Only the one at 0.08 is shown and counted.
    for (int i = 0; i < kMaxPicturesPerFrame && haveNext_ && next_.time <= clock_; ++i) {
        latest = std::move(next_);
        due = &latest;
        haveNext_ = decoder_.ReadFrame(next_);
    }
    if (due != nullptr) {
        Show(*due);
    }
    if (haveNext_) {
        return;
    }
    // The last picture stays up for one picture's time before the next pass.
    if (clock_ < shownTime_ + 1.0 / decoder_.frameRate()) {
        return;
    }
    // At 25 pictures a second, a last picture at 1.96 brings control here once the clock reaches
    // 2.00. The conditions run in order: a video that does not loop is never rewound, and a failed
    // rewind or read ends playback.
    if (!isLooping || !decoder_.Rewind() || !(haveNext_ = decoder_.ReadFrame(next_))) {
        playing_ = false;
        return;
    }
    // next_ now holds the first picture of the new pass, which a later Update shows once the clock
    // reaches its time.
    clock_ = 0;
    if (clip_) {
        Source()->Play();
    }
}

void VideoPlayer::ReleaseSound() {
    if (!clip_) {
        return;
    }
    // The source lets go of the clip before the mixer is told to forget it, and clip_ is reset
    // last because both steps still use it.
    if (auto* source = GetComponent<AudioSource>(); source != nullptr && source->clip() == clip_) {
        source->Stop();
        source->SetClip(nullptr);
    }
    // The mixer keeps a converted copy of every clip it played; this one goes with the video.
    if (auto* audio = world().FindService<Audio>()) {
        audio->backend().Forget(*clip_);
    }
    clip_.reset();
}

void VideoPlayer::OnDestroy() {
    playing_ = false;
    ReleaseSound();
    decoder_.Close();
}

}  // namespace engine
