/*
 * Checks the WAV reader and writer on files built in memory. MakeWav lays out a header from chosen
 * fields, including ones no valid file has, and ParseWav must then return 16-bit samples or fill
 * in the error text. A data chunk shorter than its header says is the case in between: the samples
 * are kept and a warning is set.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

// A WAV file with the given format fields and raw data bytes.
std::string MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                    uint32_t claimedDataSize = 0xffffffff) {
    // WAV numbers are little-endian, low byte first: 0x1234 is written as 34 12.
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    std::string s = "RIFF";
    // The RIFF size is left at 0, so the cases that parse also show that the reader does not
    // depend on it.
    u32(s, 0);
    s += "WAVEfmt ";
    // Size of the fmt fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(s, 16);
    u16(s, format);
    u16(s, channels);
    u32(s, rate);
    u32(s, rate * channels * bits / 8);
    u16(s, static_cast<uint16_t>(channels * bits / 8));
    u16(s, bits);
    s += "data";
    // 0xffffffff stands for the real size of `data`; another value makes the header disagree with
    // the bytes that follow.
    u32(s, claimedDataSize == 0xffffffff ? static_cast<uint32_t>(data.size()) : claimedDataSize);
    s += data;
    return s;
}

TEST(WavFileTest, EncodeThenParseGivesTheSamplesBack) {
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    std::string error;
    auto wav = ParseWav(EncodeWav(samples, 22050, 1), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->frequency, 22050);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->samples, samples);
    EXPECT_TRUE(wav->warning.empty());
}

TEST(WavFileTest, OtherSampleFormatsBecomeSixteenBits) {
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, -1 gives -32767.
    float f[2] = {0.5f, -1.0f};
    std::string floats(reinterpret_cast<const char*>(f), sizeof f);
    struct Case {
        const char* what;
        std::string file;
        std::vector<int16_t> expected;
    };
    // 8-bit samples are centred on 128, so 0xff becomes 127 << 8 and 0 becomes -32768. 24-bit ones
    // lose their low byte: 0x123400 becomes 0x1234. Strings holding zero bytes need an explicit
    // length, or they would end at the first one.
    const Case cases[] = {
        {"8-bit unsigned", MakeWav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), {0, 127 << 8, -32768}},
        {"24-bit", MakeWav(1, 1, 8000, 24, std::string("\x00\x34\x12", 3)), {0x1234}},
        {"32-bit float", MakeWav(3, 1, 8000, 32, floats), {16384, -32767}},
        {"stereo 16-bit", MakeWav(1, 2, 8000, 16, std::string("\x01\x00\xff\xff", 4)), {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto wav = ParseWav(c.file, error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->samples, c.expected);
    }
}

TEST(WavFileTest, UnreadableFilesSayWhatIsWrong) {
    std::string noData = MakeWav(1, 1, 8000, 16, "");
    // With no samples, the last 8 bytes are just the chunk's name and size.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE"},
        {"text", "hello, this is not a sound file", "not a RIFF/WAVE"},
        {"no fmt", std::string("RIFF\0\0\0\0WAVEdata\0\0\0\0", 20), "no \"fmt \""},
        {"no data", noData, "no \"data\""},
        {"adpcm", MakeWav(2, 1, 8000, 4, "ab"), "format tag 2"},
        {"12 bits", MakeWav(1, 1, 8000, 12, "ab"), "12 bits"},
        {"no channels", MakeWav(1, 0, 8000, 16, "ab"), "0 channels"},
        {"rate 0", MakeWav(1, 1, 0, 16, "ab"), "sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ParseWav(c.file, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(WavFileTest, AShortDataChunkKeepsWhatIsThereWithAWarning) {
    std::string error;
    // The header claims 400 bytes, or 200 samples, but only 4 bytes follow.
    auto wav = ParseWav(MakeWav(1, 1, 8000, 16, std::string("\x01\x00\x02\x00", 4), 400), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{1, 2}));
    EXPECT_NE(wav->warning.find("cut short"), std::string::npos);
}

}  // namespace
}  // namespace engine
