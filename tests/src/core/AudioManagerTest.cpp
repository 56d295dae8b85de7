/*
 * Runs the sound manager inside a small engine world and checks which effects and music play, at
 * what volume and for how long. The fixture builds the world, binds in-memory settings and fetches
 * the manager last; the tests then play sounds and step the world by fixed frames to let time
 * pass. Results are read from the manager's own source list and from the object pool, which hands
 * out the objects that carry effects. A separate test without the fixture brings the manager up
 * from broken templates.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/io/Resources.h"
#include "src/core/AudioManager.h"
#include "src/core/GameObjectPool.h"

using namespace reef;

namespace {

// Delays and clip lengths below turn into frame counts through this step: 0.5 s is 25 frames.
constexpr double kStep = 1.0 / 50.0;

class AudioManagerTest : public ::testing::Test {
protected:
    // The manager is fetched last because the types, asset folders, audio backend and settings it
    // works with must be in place by then. The settings are handed over as a function returning a
    // reference, so a test can change the settings member directly and the manager sees it on its
    // next call.
    void SetUp() override {
        world.registry().Add<GameObjectPool>("GameObjectPool");
        engine::RegisterAudioTypes(world.registry());
        world.SetResources(&resources);
        world.Service<engine::Audio>().UseBackend(engine::AudioBackendKind::Null);
        UseSoundSettings([this]() -> ISoundSettings& { return settings; });
        manager = AudioManager::Instance();
    }
    // The bound function captures this fixture, which gtest destroys after each test, so it must
    // be unbound before then.
    void TearDown() override { UseSoundSettings(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kStep);
        }
    }
    // Counts pooled effect objects still switched on. The reference is tested first because the
    // pool may hold entries whose object has been destroyed. Indexing adds an empty list when no
    // effect was made yet, which gives 0.
    int ActiveEffects() const {
        int n = 0;
        for (const auto& ref : GameObjectPool::Instance()->gameObjectPool["EffectClip"]) {
            n += ref && ref->activeSelf() ? 1 : 0;
        }
        return n;
    }

    engine::World world;
    // Declared after the world because its initialiser takes the world.
    engine::Resources resources{world, {REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR}};
    MemorySoundSettings settings;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, LoadsEveryClipAndBothTemplates) {
    EXPECT_EQ(manager->clipDic.size(), static_cast<size_t>(kAudioTypeCount));
    EXPECT_TRUE(manager->effectClip);
    EXPECT_TRUE(manager->bgmClip);
    EXPECT_EQ(manager->getaudio(AudioType::按钮点击), manager->clipDic[AudioType::按钮点击]);
}

TEST_F(AudioManagerTest, MutedEffectsPlayNothing) {
    settings.muteEffect = true;
    manager->PlaySound(AudioType::按钮点击);
    EXPECT_EQ(manager->PlaySound_(AudioType::按钮点击, 1, true), nullptr);
    EXPECT_EQ(ActiveEffects(), 0);
    // Muting must stop the call before a source is taken, so not even a silent one is remembered.
    EXPECT_TRUE(manager->effects.empty());
}

TEST_F(AudioManagerTest, EffectGoesBackToThePoolAfterOneClipLengthEvenWhenLooping) {
    manager->PlaySound(AudioType::水下开枪, 1, true);
    ASSERT_EQ(ActiveEffects(), 1);
    engine::AudioSource* source = manager->effects.front().get();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    // The division is cut to whole frames and two are added, so the time run exceeds the clip. A
    // clip of 0.31 s gives 15.5, cut to 15, plus 2: 17 frames or 0.34 s.
    int frames = static_cast<int>(manager->getaudio(AudioType::水下开枪)->length() / kStep) + 2;
    Frames(frames);
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(AudioManagerTest, EachSourceIsRememberedOnceAcrossReuse) {
    for (int i = 0; i < 20; ++i) {
        manager->PlaySound(AudioType::按钮点击);
        Frames(30);  // long enough for the click to end and its object to be reused
    }
    // Twenty plays must not leave twenty entries: a reused object brings back the same source,
    // which may be listed just once.
    EXPECT_EQ(manager->effects.size(), GameObjectPool::Instance()->gameObjectPool["EffectClip"].size());
    EXPECT_LE(manager->effects.size(), 2u);
}

TEST_F(AudioManagerTest, EffectVolumeReachesPlayingAndLaterEffects) {
    manager->PlaySound(AudioType::BGM1);
    engine::AudioSource* playing = manager->effects.front().get();
    manager->ChangeEffectVolume(0.5f);
    EXPECT_FLOAT_EQ(playing->volume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.effectVolume, 0.5f);
    // No frame has run since the first play, so that effect still holds its object, and the new
    // one is the last in the list.
    manager->PlaySound(AudioType::按钮点击);
    EXPECT_FLOAT_EQ(manager->effects.back()->volume(), 0.5f);
    manager->MuteEffect(true);
    EXPECT_FLOAT_EQ(playing->volume(), 0.0f);
    manager->MuteEffect(false);
    EXPECT_FLOAT_EQ(playing->volume(), 0.5f);
}

TEST_F(AudioManagerTest, MusicUsesOneSourceAndMuteRestoresTheStoredVolume) {
    manager->PauseBGM();  // no music yet: nothing happens
    manager->MuteBgm(false);
    settings.bgmVolume = 0.3f;
    manager->ChangeBgm(AudioType::鱼缸BGM);
    ASSERT_TRUE(manager->bgm);
    engine::AudioSource* first = manager->bgm.get();
    Frames(10);
    manager->ChangeBgm(AudioType::主界面BGM);
    EXPECT_EQ(manager->bgm.get(), first);
    EXPECT_EQ(first->clip(), manager->getaudio(AudioType::主界面BGM));
    // Ten frames passed on the first track, so zero shows that a change of music starts the new
    // clip from its beginning on the same source.
    EXPECT_DOUBLE_EQ(first->time(), 0.0);
    manager->MuteBgm(true);
    EXPECT_FLOAT_EQ(first->volume(), 0.0f);
    manager->MuteBgm(false);
    EXPECT_FLOAT_EQ(first->volume(), 0.3f);
    // The stored volume applies on a music change even while muted.
    manager->MuteBgm(true);
    manager->ChangeBgm(AudioType::BGM1);
    EXPECT_FLOAT_EQ(first->volume(), 0.3f);
    manager->PauseBGM();
    EXPECT_FALSE(first->isPlaying());
    manager->ResumeBGM();
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(AudioManagerTest, MissingClipIsLoggedAndSkipped) {
    manager->clipDic.erase(AudioType::危险);
    engine::LogCapture capture;
    manager->PlaySound(AudioType::危险);
    EXPECT_EQ(manager->PlaySound_(AudioType::危险), nullptr);
    manager->ChangeBgm(AudioType::危险);
    // One warning naming the clip is expected from each of the three calls above, and none of them
    // may take an object from the pool.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "危险"), 3);
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(AudioManagerTest, PlayLatterWaitsThenPlays) {
    manager->PlayLatter(manager->getaudio(AudioType::Go), 0.5f);
    // 24 frames are 0.48 s, just short of the delay; the 25th reaches 0.5 s and starts the sound.
    Frames(24);
    EXPECT_EQ(ActiveEffects(), 0);
    Frames(1);
    EXPECT_EQ(ActiveEffects(), 1);
}

// A sound template whose name is no text stopped the game in the middle of
// this manager's creation; pressing Play then crashed on the half-made manager.
TEST(AudioManagerRefusedTemplatesTest, ComeUpSilentAndPlayNothing) {
    engine::World world;
    world.registry().Add<GameObjectPool>("GameObjectPool");
    engine::RegisterAudioTypes(world.registry());
    engine::Resources resources{world,
                                {std::filesystem::path(REEF_TEST_FIXTURES) / "documents" / "bad-sound",
                                 REEF_ASSETS_DIR, REEF_GENERATED_ASSETS_DIR}};
    world.SetResources(&resources);
    world.Service<engine::Audio>().UseBackend(engine::AudioBackendKind::Null);
    engine::LogCapture capture;
    AudioManager* manager = AudioManager::Instance();
    EXPECT_FALSE(manager->effectClip);
    EXPECT_FALSE(manager->bgmClip);
    // One error per refused template, for effects and for music. The manager must still finish its
    // creation, with both references empty, so that later calls can test them.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "\"name\" must be a string"), 2);
    manager->PlaySound(AudioType::按钮点击);
    manager->ChangeBgm(AudioType::按钮点击);
    world.RunFrame(kStep);
    EXPECT_TRUE(manager->effects.empty());
}

}  // namespace
