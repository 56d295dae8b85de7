#pragma once
// Plays a video file into the interface: its pictures go into a texture that
// a RawImage (`targetTexture`) shows, its sound through an AudioSource on the
// same object (added when missing). Pictures follow unscaled time, as the
// sound does, so a paused or slowed game does not hold a playing video.
// Decoding happens on the main thread, one picture ahead.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/UiDrawList.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class AudioClip;
class AudioSource;
class RawImage;

class VideoPlayer : public Component {
public:
    // A file path (videos come from the data folder, not the resources).
    std::string url;
    bool playOnAwake = false;
    bool isLooping = true;
    Ref<RawImage> targetTexture;

    // Opens `url` if it is not open yet and plays from the start. False
    // (logged) when the file cannot be played; the target then keeps what it showed.
    bool Play();
    void Stop();
    void Pause();

    bool isPlaying() const { return playing_; }
    // The file is open and its first picture is in the texture.
    bool isPrepared() const { return prepared_; }
    // Pictures shown since the last Play, loops included.
    uint64_t frame() const { return shown_; }
    // Seconds into the current pass.
    double time() const { return clock_; }
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }
    const std::shared_ptr<UiImage>& texture() const { return texture_; }
    // The sound track, once Play has read it; null for a silent video.
    const std::shared_ptr<const AudioClip>& audioClip() const { return clip_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<VideoPlayer>& type);

private:
    bool Open();
    void Show(const VideoFrame& picture);
    void ReleaseSound();
    AudioSource* Source();

    VideoDecoder decoder_;
    std::string openUrl_;
    std::shared_ptr<UiImage> texture_;
    std::shared_ptr<const AudioClip> clip_;
    VideoFrame next_;
    bool haveNext_ = false;
    bool playing_ = false;
    bool prepared_ = false;
    double clock_ = 0;
    double shownTime_ = 0;  // of the picture on show
    uint64_t shown_ = 0;
};

// Adds the video component types, with their document fields.
void RegisterVideoTypes(ComponentRegistry& registry);

}  // namespace engine
