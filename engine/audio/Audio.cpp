/*
 * Provides sound to the world: it opens a mixer backend when one is first needed and turns
 * resource paths into shared clips. Loading a clip does not touch the backend, so clips can be
 * loaded before one is chosen. LoadClip finds the file and caches the outcome, while LoadClipFile
 * does the reading and parsing.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/WavFile.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"

namespace engine {

Audio::Audio(World& world) : world_(world) {}

Audio::~Audio() = default;

void Audio::UseBackend(AudioBackendKind kind) {
    // The old backend is destroyed before the new one opens, so the two never hold the sound
    // device together.
    backend_.reset();
    // Set first so that the fallback at the end is already described correctly; only a successful
    // SDL open changes it.
    kind_ = AudioBackendKind::Null;
    if (kind == AudioBackendKind::Sdl) {
        const bool headless = world_.Service<Environment>().headless;
        backend_ = SdlAudioBackend::Open(headless ? AudioDriverChoice::Dummy : AudioDriverChoice::Default);
        if (backend_) {
            kind_ = AudioBackendKind::Sdl;
            return;
        }
        log::Error("audio: falling back to the silent backend");
    }
    backend_ = std::make_unique<NullAudioBackend>();
}

IAudioBackend& Audio::backend() {
    // UseBackend leaves a backend in place on each of its paths, so the dereference below is
    // valid.
    if (!backend_) {
        const std::string choice = world_.Service<Environment>().settings.GetString("audio.backend", "sdl");
        if (choice != "sdl" && choice != "null") {
            log::Error("settings: audio.backend is \"{}\", expected \"sdl\" or \"null\"; using sdl", choice);
        }
        UseBackend(choice == "null" ? AudioBackendKind::Null : AudioBackendKind::Sdl);
    }
    return *backend_;
}

AudioBackendKind Audio::backendKind() {
    // Called for its effect: before the first use kind_ is still Null, whatever the setting asks
    // for.
    backend();
    return kind_;
}

std::shared_ptr<AudioClip> Audio::LoadClipFile(const std::filesystem::path& file) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        log::Error("audio: cannot read the sound file {}", file.string());
        return nullptr;
    }
    std::string error;
    auto wav = ParseWav(*bytes, error);
    if (!wav) {
        log::Error("audio: {} is not a usable WAV file: {}", file.string(), error);
        return nullptr;
    }
    // A warning does not stop the load; the clip is still made.
    if (!wav->warning.empty()) {
        log::Warning("audio: {}: {}", file.string(), wav->warning);
    }
    return std::make_shared<AudioClip>(file.stem().string(), wav->frequency, wav->channels,
                                       std::move(wav->samples));
}

std::shared_ptr<const AudioClip> Audio::LoadClip(std::string_view resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) {
        return it->second;
    }
    std::shared_ptr<AudioClip> clip;
    Resources* resources = world_.Service<Environment>().resources();
    if (resources == nullptr) {
        log::Error("audio: clip \"{}\" asked for, but this world has no resources folder", resourcePath);
    } else if (std::filesystem::path file = resources->Locate(resourcePath); file.empty()) {
        log::Error("audio: clip \"{}\" not found in the resources folders", resourcePath);
    } else if ((clip = LoadClipFile(file))) {
        // The path is set while the clip is still writable, before it is cached and handed out as
        // const. A failed load leaves `clip` null, and LoadClipFile has already logged why.
        clip->SetResourcePath(std::string(resourcePath));
    }
    clips_.emplace(std::string(resourcePath), clip);
    return clip;
}

}  // namespace engine
