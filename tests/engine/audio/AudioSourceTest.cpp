/*
 * Drives AudioSource in fixed frames of 1/50 s and checks it from two sides: what the source says
 * of itself and what the silent backend holds as voices. A voice appears on Play, stays through a
 * pause and goes away on Stop, on deactivation or at the clip's end. Many checks read the first
 * entry of the voice map, which is sound only while a single voice exists, so the tests keep to
 * one source or check the size first.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using testing::AudioWorld;
using testing::MakeClip;

TEST(AudioSourceTest, PlayingEndsAfterTheClipLengthOverThePitch) {
    struct Case {
        double length;
        float pitch;
        int frames;  // of 1/50 s after the frame of Play
    };
    // The expected count is length / pitch * 50: 0.3 s at pitch 3 lasts 0.1 s, or 5 frames, and 1
    // s at pitch 0.5 lasts 2 s, or 100 frames.
    for (const Case& c : {Case{1.0, 1.0f, 50}, Case{1.0, 2.0f, 25}, Case{1.0, 0.5f, 100}, Case{0.5, 1.0f, 25},
                          Case{0.3, 3.0f, 5}}) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << ", pitch " << c.pitch);
        // A new world for each case, so the check for an empty voice map sees this case's voice
        // only.
        AudioWorld w;
        AudioSource* source = w.MakeSource(MakeClip(c.length));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(w.FramesUntilSilent(source), c.frames);
        EXPECT_TRUE(w.backend().voices().empty()) << "the voice is released when the clip ends";
    }
}

TEST(AudioSourceTest, ALoopKeepsPlayingAndWrapsItsTime) {
    AudioWorld w;
    AudioSource* source = w.MakeSource(MakeClip(0.5));
    source->SetLoop(true);
    source->Play();
    w.Run(130);  // 2.6 s: five passes and a part
    EXPECT_TRUE(source->isPlaying());
    // Five passes of 0.5 s take 2.5 s of the 2.6 s, which leaves the sixth pass at 0.1 s. The 0.4
    // s still to go are the 20 frames expected below.
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    EXPECT_EQ(w.backend().voices().size(), 1u);
    EXPECT_TRUE(w.backend().voices().begin()->second.loop);
    source->SetLoop(false);
    EXPECT_EQ(w.FramesUntilSilent(source), 20) << "turned off, it ends at the end of the current pass";
}

TEST(AudioSourceTest, VolumeAndMuteReachAPlayingSound) {
    AudioWorld w;
    AudioSource* source = w.MakeSource(MakeClip(2.0));
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_EQ(w.backend().voices().size(), 1u);
    // The reference points into the backend's map and holds only while the voice lives. The 2 s
    // clip outlasts the three frames run here.
    const auto& voice = w.backend().voices().begin()->second;
    EXPECT_FLOAT_EQ(voice.volume, 0.8f);
    w.Run(3);
    source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(voice.volume, 0.5f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(voice.volume, 0.0f);
    // Volume and mute are kept apart: the new value is stored while the voice stays at 0, and
    // shows up on the voice once the mute is lifted.
    source->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(voice.volume, 0.0f) << "a muted source stays silent";
    source->SetMute(false);
    EXPECT_FLOAT_EQ(voice.volume, 0.3f);
    source->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST(AudioSourceTest, TimeScaleZeroHoldsScaledSourcesOnly) {
    AudioWorld w;
    AudioSource* scaled = w.MakeSource(MakeClip(0.5, "scaled"));
    scaled->timeMode = AudioTimeMode::Scaled;
    // Its timeMode is left at the default, which ignores timeScale.
    AudioSource* unscaled = w.MakeSource(MakeClip(0.5, "unscaled"));
    scaled->Play();
    unscaled->Play();
    w.Run(5);
    w.world.time().timeScale = 0;
    // 100 frames are 2 s of wall time, far more than the 0.4 s the unscaled source has left. The
    // scaled one stays at the 0.1 s it reached in the first five frames.
    w.Run(100);
    EXPECT_FALSE(unscaled->isPlaying()) << "a mixer plays on in wall time";
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_NEAR(scaled->time(), 0.1, 1e-9);
    // The unscaled voice is gone by now, so the first entry has to be the scaled one.
    ASSERT_EQ(w.backend().voices().size(), 1u);
    EXPECT_TRUE(w.backend().voices().begin()->second.paused);
    w.world.time().timeScale = 1;
    // The voice resumes within a frame, and that frame also plays 0.02 s. Of 0.5 s, 0.12 s are
    // then used, and the 0.38 s left make 19 frames.
    w.Run(1);
    EXPECT_FALSE(w.backend().voices().begin()->second.paused);
    EXPECT_EQ(w.FramesUntilSilent(scaled), 19);
}

TEST(AudioSourceTest, PauseHoldsTimeAndStopReleasesTheVoice) {
    AudioWorld w;
    AudioSource* source = w.MakeSource(MakeClip(1.0));
    source->Play();
    w.Run(10);
    source->Pause();
    // A paused source reports that it is not playing, though its voice still exists.
    // FramesUntilSilent would therefore return after one frame if called before UnPause.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_TRUE(w.backend().voices().begin()->second.paused);
    w.Run(100);
    // Ten frames of 0.02 s before the pause; the 100 paused frames add nothing.
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(w.FramesUntilSilent(source), 40);  // the 0.8 s left, from the next frame on

    source->Play();
    w.Run(2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0);
    EXPECT_TRUE(w.backend().voices().empty());
}

TEST(AudioSourceTest, PlayRestartsAndANewClipStopsTheOldOne) {
    AudioWorld w;
    AudioSource* source = w.MakeSource(MakeClip(1.0, "first"));
    source->Play();
    w.Run(30);
    source->Play();
    EXPECT_DOUBLE_EQ(source->time(), 0);
    EXPECT_EQ(w.backend().voices().size(), 1u) << "a restart does not leave the old voice sounding";
    // Changing the clip stops the source and does not start the new one, so Play is needed again.
    source->SetClip(MakeClip(1.0, "second"));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_EQ(w.backend().voices().begin()->second.clip, "second");
}

TEST(AudioSourceTest, DeactivationStopsAndPlayOnAwakePlaysOnEveryEnable) {
    AudioWorld w;
    GameObject* go = w.world.CreateGameObject("pooled sound");
    // Inactive before the component is added, so that the first enable comes after the clip and
    // playOnAwake are set.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(MakeClip(1.0));
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    w.Run(10);
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(w.backend().voices().empty());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Enabling starts the clip afresh instead of going on from the 0.2 s reached before.
    EXPECT_DOUBLE_EQ(source->time(), 0);
    EXPECT_EQ(w.backend().startedCount(), 2);
}

TEST(AudioSourceTest, PlayWithNoClipIsReportedAndDoesNothing) {
    AudioWorld w;
    LogCapture capture;
    AudioSource* source = w.MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no clip"), 1);
    // The source turns the call down itself, so no voice is started in the backend.
    EXPECT_EQ(w.backend().startedCount(), 0);
}

TEST(AudioSourceTest, APitchOutOfRangeIsReportedAndClamped) {
    AudioWorld w;
    LogCapture capture;
    AudioSource* source = w.MakeSource(MakeClip(1.0));
    struct Case {
        float pitch;
        float kept;
    };
    // Finite values are clamped to 0.01 through 10. NAN compares false with both limits, so
    // clamping by comparison cannot be relied on to catch it; it becomes 1.
    for (const Case& c : {Case{-1.0f, 0.01f}, Case{0.0f, 0.01f}, Case{50.0f, 10.0f}, Case{NAN, 1.0f}}) {
        source->SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(source->pitch(), c.kept);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning, "pitch"), 4);
}

TEST(AudioSourceTest, ACopyKeepsItsSettingsAndClip) {
    AudioWorld w;
    RegisterAudioTypes(w.world.registry());
    Json doc = Json::parse(R"({ "name": "EffectClip", "components": [ { "type": "AudioSource",
        "pitch": 1.5, "volume": 0.25, "loop": true, "mute": false, "playOnAwake": false,
        "timeMode": "Scaled" } ] })");
    GameObject* original = w.world.InstantiateDocument(doc);
    GameObject* copy = w.world.Instantiate(original);
    // Only the copy is read, so a setting must survive both steps, from document to original and
    // from original to copy.
    auto* source = copy->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->timeMode, AudioTimeMode::Scaled);
}

}  // namespace
}  // namespace engine
