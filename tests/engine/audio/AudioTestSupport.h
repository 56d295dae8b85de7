#pragma once
// A world with the silent backend and clips made in code, for audio tests.

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::testing {

constexpr double kStep = 1.0 / 50;

// A silent clip of `seconds` at 22050 Hz.
inline std::shared_ptr<const AudioClip> MakeClip(double seconds, const char* name = "tone") {
    return std::make_shared<AudioClip>(name, 22050, 1,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 0));
}

struct AudioWorld {
    AudioWorld() { world.Service<Audio>().UseBackend(AudioBackendKind::Null); }
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(world.Service<Audio>().backend()); }
    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
        GameObject* go = world.CreateGameObject("sound");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // Frames run until the source stops (at most `limit`).
    int FramesUntilSilent(AudioSource* source, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            world.RunFrame(kStep);
            if (!source->isPlaying()) {
                return i;
            }
        }
        return -1;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.RunFrame(kStep);
        }
    }
    World world;
};

}  // namespace engine::testing
