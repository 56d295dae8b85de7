#pragma once
// The world's sound service: loads clips by resource path (cached) and owns the
// mixer backend that sources play through. Reach it as world.Service<Audio>().

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class World;

enum class AudioBackendKind {
    Null,  // no sound, same timing: tests, and machines without a mixer
    Sdl,   // SDL2_mixer; the dummy driver when headless or when no device opens
};

class Audio {
public:
    explicit Audio(World& world);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Picks the backend; voices of the previous one are dropped, so choose
    // before the first sound. Sdl falls back to Null (logged) when SDL cannot
    // open any device. Without a call, the first use reads the setting
    // "audio.backend" ("sdl", the default, or "null").
    void UseBackend(AudioBackendKind kind);
    IAudioBackend& backend();
    AudioBackendKind backendKind();

    // The clip of a resource path ("Audio/水下开枪"), loaded once; null (logged
    // with the path and the fault) when it is missing or not a readable WAV file.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
    // A WAV file read outside the resources folder; not cached.
    static std::shared_ptr<AudioClip> LoadClipFile(const std::filesystem::path& file);

private:
    World& world_;
    std::unique_ptr<IAudioBackend> backend_;
    AudioBackendKind kind_ = AudioBackendKind::Null;
    // Failures are cached too, so a missing clip is reported once, not every play.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
