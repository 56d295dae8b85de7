/*
 * Checks that sound numbers, sound names and baked clip files agree with each other. The first
 * tests walk the enum from zero to its count, convert to names and back, and pin chosen values to
 * fixed numbers. The later ones build a file path from each name, parse the WAV and measure its
 * samples. A sound added to the enum therefore also needs a unique name and a clip file to pass.
 */
#include "src/core/AudioType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/WavFile.h"
#include "engine/io/Resources.h"

namespace reef {
namespace {

TEST(AudioTypeTest, EveryNameMapsToItsValueAndBack) {
    std::set<std::string_view> seen;
    for (int i = 0; i < kAudioTypeCount; ++i) {
        const auto type = static_cast<AudioType>(i);
        const std::string_view name = AudioTypeName(type);
        // An empty name is the answer for an unknown value, so a gap in the table ends the test
        // here.
        ASSERT_FALSE(name.empty()) << "value " << i;
        EXPECT_EQ(ParseAudioType(name), type) << name;
        // The insert reports false when the name is already in the set, which exposes two values
        // sharing a name.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(AllAudioTypes()[static_cast<size_t>(i)], type);
    }
}

// The round trip above would still pass if all values shifted together, so literal numbers are
// needed here. An enumerator inserted just before SMG01, for instance, would move it from 71 to 72
// and fail.
TEST(AudioTypeTest, NamesAreNumberedAsTheGameKnowsThem) {
    struct Case {
        AudioType type;
        int value;
        std::string_view name;
    };
    const Case cases[] = {
        {AudioType::水果破碎, 0, "水果破碎"},
        {AudioType::主界面BGM, 13, "主界面BGM"},
        {AudioType::水下环境, 17, "水下环境"},
        {AudioType::鱼缸BGM, 23, "鱼缸BGM"},
        {AudioType::BGM2, 34, "BGM2"},
        {AudioType::VO_1, 35, "VO_1"},
        {AudioType::VO_10, 44, "VO_10"},
        {AudioType::VO_g1, 45, "VO_g1"},
        {AudioType::FINISH, 50, "FINISH"},
        {AudioType::按钮点击, 55, "按钮点击"},
        {AudioType::RotatePrize, 61, "RotatePrize"},
        {AudioType::Pistol01, 62, "Pistol01"},
        {AudioType::Pistol02_瞄准, 66, "Pistol02_瞄准"},
        {AudioType::SMG01, 71, "SMG01"},
        {AudioType::ShotGun01_上膛, 81, "ShotGun01_上膛"},
        {AudioType::SR01, 94, "SR01"},
        {AudioType::SR05_上膛, 108, "SR05_上膛"},
        {AudioType::名次, 109, "名次"},
        {AudioType::GlassBroken, 112, "GlassBroken"},
        {AudioType::危险, 114, "危险"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
        EXPECT_EQ(AudioTypeName(c.type), c.name);
    }
    EXPECT_EQ(AudioResourcePath(AudioType::SR01_换弹), "Audio/SR01_换弹");
}

TEST(AudioTypeTest, UnknownNamesAndValuesGiveNothing) {
    // Near misses: wrong case, a number past the end of a series, a trailing space and a full
    // resource path. Parsing must match the whole name exactly, without trimming or folding case.
    for (std::string_view name : {"", "vo_1", "VO_11", "SR06", "水下开枪 ", "Audio/SR01"}) {
        EXPECT_FALSE(ParseAudioType(name)) << "\"" << name << "\"";
    }
    // The two values just outside the valid range, one below zero and one equal to the count, must
    // give an empty name.
    EXPECT_TRUE(AudioTypeName(static_cast<AudioType>(-1)).empty());
    EXPECT_TRUE(AudioTypeName(static_cast<AudioType>(kAudioTypeCount)).empty());
}

// Every name has its baked clip: a readable, audible 22050 Hz mono WAV of a few seconds at most.
TEST(AudioTypeTest, EveryNameHasAGeneratedClip) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(REEF_GENERATED_ASSETS_DIR) / "Audio";
    for (AudioType type : AllAudioTypes()) {
        const std::string name(AudioTypeName(type));
        SCOPED_TRACE(name);
        auto bytes = engine::ReadFile(folder / (name + ".wav"));
        // A missing or unreadable clip ends the whole test, since nothing can be measured; the
        // trace names the sound concerned.
        ASSERT_TRUE(bytes) << "no clip file in " << folder;
        std::string error;
        auto wav = engine::ParseWav(*bytes, error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->frequency, 22050);
        EXPECT_EQ(wav->channels, 1);
        // Samples divided by the rate is the length only because the clip is mono. The lower bound
        // of 0.03 s is about 662 samples, the upper one 220500.
        const double seconds = static_cast<double>(wav->samples.size()) / 22050;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LE(seconds, 10.0);
        int peak = 0;
        for (int16_t s : wav->samples) {
            // Widening to int first keeps the lowest 16-bit value, -32768, representable once its
            // sign is dropped. The 8000 asked for below is about a quarter of full scale.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 8000) << "the clip is (nearly) silent";
    }
}

// Music and ambience loop: the last sample runs on into the first without a click.
TEST(AudioTypeTest, LoopingClipsJoinSmoothly) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(REEF_GENERATED_ASSETS_DIR) / "Audio";
    for (AudioType type : {AudioType::主界面BGM, AudioType::鱼缸BGM, AudioType::BGM1, AudioType::BGM2,
                           AudioType::水下环境, AudioType::水下呼吸}) {
        const std::string name(AudioTypeName(type));
        SCOPED_TRACE(name);
        auto bytes = engine::ReadFile(folder / (name + ".wav"));
        ASSERT_TRUE(bytes);
        std::string error;
        auto wav = engine::ParseWav(*bytes, error);
        ASSERT_TRUE(wav) << error;
        const auto& s = wav->samples;
        // The jump across the seam is no bigger than the clip's own largest steps.
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        // If neighbouring samples differ by up to 900, a clip ending on 200 and starting on -300
        // passes, since its seam jumps by 500. A jump larger than any inside the clip would be
        // heard as a click.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

}  // namespace
}  // namespace reef
