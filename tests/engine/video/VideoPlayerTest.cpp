// Video files decoded and played into a texture with their sound, from the
// media the build generates with libavcodec's encoders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/ZipArchive.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder for the suite: the clip is unpacked once.
        folder = reef::test::TestTempDir("video");
        const auto outcome = engine::ExtractZipSafely(
            fs::path(REEF_CROSS_MEDIA_DIR) / "coral-quest_video.zip", folder / "coral");
        ASSERT_EQ(outcome.kind, engine::ZipOutcome::Kind::Extracted) << outcome.message;
    }
    static void TearDownTestSuite() { reef::test::RemoveTestTempDir(folder); }

    VideoPlayerTest() {
        world.Service<engine::Environment>().settings.Set("audio.backend", "null");
        engine::GameObject* go = world.CreateGameObject("video");
        screen = world.CreateGameObject("screen")->AddComponent<engine::RawImage>();
        player = go->AddComponent<engine::VideoPlayer>();
        player->targetTexture = screen;
    }

    static fs::path Clip() { return folder / "coral" / "coral-quest_1.mp4"; }

    static inline fs::path folder;
    engine::World world;
    engine::RawImage* screen = nullptr;
    engine::VideoPlayer* player = nullptr;
};

// The libav libraries, and the hundred-odd libraries they bring, are mapped when the first video is
// opened, not at every start of the game.
TEST_F(VideoPlayerTest, TheVideoLibrariesAreLoadedWithTheFirstVideo) {
    auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        return all.find("libavcodec") != std::string::npos;
    };
    EXPECT_FALSE(mapped());
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(Clip()));
    EXPECT_TRUE(mapped());
}

TEST_F(VideoPlayerTest, TheDecoderReadsEveryPictureInOrderAndTheWholeSoundTrack) {
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(Clip()));
    EXPECT_EQ(decoder.width(), 640);
    EXPECT_EQ(decoder.height(), 360);
    // 25 pictures a second were written; the container's average may be a little off.
    EXPECT_NEAR(decoder.frameRate(), 25, 1);
    EXPECT_NEAR(decoder.duration(), 2.4, 0.1);
    engine::VideoFrame frame;
    int pictures = 0;
    double last = -1;
    while (decoder.ReadFrame(frame)) {
        EXPECT_GT(frame.time, last);
        last = frame.time;
        EXPECT_EQ(frame.rgba.size(), 640u * 360u * 4u);
        ++pictures;
    }
    // 60 were encoded; MPEG-4 may mark one as not coded, which decodes to no picture.
    EXPECT_GE(pictures, 59);
    EXPECT_LE(pictures, 60);
    // The first picture again after a rewind.
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.ReadFrame(frame));
    EXPECT_NEAR(frame.time, 0, 1e-6);
    const auto sound = decoder.ReadAudio();
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->frequency, 22050);
    EXPECT_NEAR(static_cast<double>(sound->samples.size()) / sound->frequency, 2.4, 0.1);
}

TEST_F(VideoPlayerTest, PlayingPutsPicturesOnTheTargetInStepWithTimeAndLoops) {
    player->url = Clip().string();
    ASSERT_TRUE(player->Play());
    ASSERT_NE(screen->image, nullptr);
    EXPECT_EQ(screen->image->width, 640);
    const uint64_t firstVersion = screen->image->version;
    // One second: 25 more pictures at 25 a second.
    for (int i = 0; i < 50; ++i) {
        world.RunFrame(0.02);
    }
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(static_cast<double>(player->frame()), 26, 1);
    EXPECT_GT(screen->image->version, firstVersion);
    // The sound plays through the object's audio source.
    auto* source = player->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), player->audioClip());
    // Past the end it starts over, sound and all.
    for (int i = 0; i < 100; ++i) {
        world.RunFrame(0.02);
    }
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 1.0);
    EXPECT_GT(player->frame(), 59u);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(VideoPlayerTest, AFileThatCannotBePlayedIsReportedAndTheTargetKeepsItsPicture) {
    const fs::path bad = folder / "not-a-video.mp4";
    std::ofstream(bad) << "this is not a video";
    for (const fs::path& file : {bad, folder / "missing.mp4"}) {
        SCOPED_TRACE(file.string());
        engine::LogCapture logs;
        player->url = file.string();
        EXPECT_FALSE(player->Play());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(screen->image, nullptr);
        EXPECT_TRUE(logs.Contains(file.string()));
    }
}

TEST_F(VideoPlayerTest, ADestroyedPlayerLetsItsSoundGo) {
    player->url = Clip().string();
    ASSERT_TRUE(player->Play());
    auto& backend = static_cast<engine::NullAudioBackend&>(world.Service<engine::Audio>().backend());
    EXPECT_EQ(backend.voices().size(), 1u);
    std::weak_ptr<const engine::AudioClip> clip = player->audioClip();
    world.Destroy(player->gameObject());
    world.RunFrame(0.02);
    EXPECT_TRUE(backend.voices().empty());
    EXPECT_TRUE(clip.expired());
}

}  // namespace
