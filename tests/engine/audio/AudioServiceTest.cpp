/*
 * Runs the audio service through a whole World, from clip files and JSON documents to a sounding
 * voice. Clips come from the asset folders through Resources, and the silent backend counts
 * playing time in frames of 1/50 s, so a clip's length can be checked as a number of frames. The
 * last test swaps in the SDL backend and expects the same timing. LogCapture objects are made
 * before the calls whose messages they count.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::AudioWorld;
using testing::MakeClip;

// A world whose resources are the shipped assets and the clips baked at build time.
struct ClipWorld : AudioWorld {
    // The AudioWorld base is built first, so `world` already exists when `resources` takes it.
    ClipWorld() : resources(world, {fs::path(REEF_ASSETS_DIR), fs::path(REEF_GENERATED_ASSETS_DIR)}) {
        world.SetResources(&resources);
    }
    Resources resources;
};

TEST(AudioServiceTest, AGeneratedClipHasTheLengthOfItsSamples) {
    ClipWorld w;
    auto clip = w.world.Service<Audio>().LoadClip("Audio/按钮点击");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "按钮点击");
    EXPECT_EQ(clip->resourcePath(), "Audio/按钮点击");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    // The arithmetic assumes a 44-byte header and mono 16-bit samples of two bytes each: a file of
    // 4454 bytes would hold 2205 samples and last 0.1 s.
    const auto bytes = fs::file_size(fs::path(REEF_GENERATED_ASSETS_DIR) / "Audio" / "按钮点击.wav");
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>((bytes - 44) / 2) / 22050);
    EXPECT_GT(clip->length(), 0.05);
    EXPECT_EQ(w.world.Service<Audio>().LoadClip("Audio/按钮点击"), clip) << "loaded once, then cached";
}

TEST(AudioServiceTest, ASourcePlaysTheClipItsDocumentNames) {
    ClipWorld w;
    // The document names its component by a string, so the type must be in the registry before
    // InstantiateDocument runs.
    RegisterAudioTypes(w.world.registry());
    Json doc = Json::parse(
        R"({ "name": "shot", "components": [ { "type": "AudioSource", "clip": "Audio/SR01" } ] })");
    auto* source = w.world.InstantiateDocument(doc)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(w.backend().voices().begin()->second.clip, "SR01");
    // Rounds up because a partly used frame still counts. Taking off 1e-6 keeps a length that fits
    // whole frames from gaining one through rounding error: 0.3 s gives 14.99995 and so 15 frames,
    // 0.31 s gives 16.
    const int expected = static_cast<int>(std::ceil((source->clip()->length() - 1e-6) * 50));
    EXPECT_EQ(w.FramesUntilSilent(source), expected);
}

TEST(AudioServiceTest, MissingAndBrokenClipsAreReportedOnce) {
    ClipWorld w;
    LogCapture capture;
    Audio& audio = w.world.Service<Audio>();
    EXPECT_EQ(audio.LoadClip("Audio/no such sound"), nullptr);
    EXPECT_EQ(audio.LoadClip("Audio/no such sound"), nullptr);
    // Two failed loads but one message, so a clip loaded every frame cannot flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Error, "no such sound"), 1);
    EXPECT_EQ(audio.LoadClip("../../etc/passwd"), nullptr) << "paths stay inside the resources folders";

    const fs::path broken = fs::temp_directory_path() / "reef_audio_broken.wav";
    // The RIFF and WAVE marks are right, so parsing gets as far as looking for chunks before it
    // fails. The temporary stream closes at the end of this statement, which puts the bytes on
    // disk before the load.
    std::ofstream(broken, std::ios::binary) << "RIFF----WAVEjunk";
    capture.Clear();
    EXPECT_EQ(Audio::LoadClipFile(broken), nullptr);
    EXPECT_TRUE(capture.Contains("reef_audio_broken.wav"));
    EXPECT_TRUE(capture.Contains("no \"fmt \" chunk"));
    fs::remove(broken);
}

TEST(AudioServiceTest, TheBackendSettingChoosesTheBackend) {
    {
        World world;
        world.Service<Environment>().settings.Set("audio.backend", "null");
        EXPECT_EQ(world.Service<Audio>().backendKind(), AudioBackendKind::Null);
        EXPECT_STREQ(world.Service<Audio>().backend().name(), "null");
    }
    {
        LogCapture capture;
        World world;
        world.Service<Environment>().settings.Set("audio.backend", "loud");
        // The returned backend is not needed; the call makes the service act on the unknown name,
        // which is logged once.
        world.Service<Audio>().backend();
        EXPECT_EQ(capture.Count(LogLevel::Error, "audio.backend"), 1);
    }
}

// The real mixer on SDL's dummy driver: same timing as the silent backend.
TEST(AudioServiceTest, TheSdlDummyDriverPlaysWithTheSameTiming) {
    World world;
    world.Service<Environment>().headless = true;
    Audio& audio = world.Service<Audio>();
    audio.UseBackend(AudioBackendKind::Sdl);
    // UseBackend can end up with another kind, so the kind is read back. The cast to
    // SdlAudioBackend below is valid only after this check.
    if (audio.backendKind() != AudioBackendKind::Sdl) {
        GTEST_SKIP() << "SDL audio cannot open even its dummy driver here";
    }
    EXPECT_STREQ(static_cast<SdlAudioBackend&>(audio.backend()).driver(), "dummy");
    GameObject* go = world.CreateGameObject("sound");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(MakeClip(0.5));
    source->SetPitch(2);
    source->Play();
    source->SetVolume(0.5f);
    int frames = 0;
    // The bound of 100 ends the loop even if the source never stops; the count then fails the
    // check below.
    while (source->isPlaying() && frames < 100) {
        world.RunFrame(testing::kStep);
        ++frames;
    }
    EXPECT_EQ(frames, 13);  // 0.25 s, the last frame partly spent

    source->SetLoop(true);
    source->Play();
    // 60 frames are 1.2 s, almost five passes of 0.25 s, so a source that ignored the loop flag
    // would have stopped.
    for (int i = 0; i < 60; ++i) {
        world.RunFrame(testing::kStep);
    }
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
}

}  // namespace
}  // namespace engine
