/*
 * Checks that a save in the older enciphered form is loaded, written back as plain JSON, and set
 * aside unchanged when it cannot be read. The SaveTest cases place a file at saveFile() and then
 * call SaveData::Instance(), whose first call does the loading; file, settings and log capture
 * therefore have to be ready before it. Results are read from the record, the captured log and
 * BadFiles(). The record stays in memory until ResetInstance(), which is how a test forces another
 * load. The last test calls LegacyCipher::Decrypt directly, without the save fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/save/LegacyCipher.h"
#include "tests/src/save/SaveFixture.h"
#include "tests/support/LegacyEncipher.h"

namespace reef::test {
namespace {

using Json = nlohmann::ordered_json;

// Holds a matching pair: legacy.b64 is the enciphered text and legacy-plain.json is what it
// deciphers to, plus a final line break.
const fs::path kFixtures = REEF_SAVE_FIXTURES;

// The older form made here, for texts the checked-in fixture does not cover.
std::string Encipher(const std::string& plain, const std::string& key) {
    return LegacyEncipher(plain, key);
}

TEST_F(SaveTest, TheOlderEncipheredFormIsReadAndSavedBackPlain) {
    fs::create_directories(saveFile().parent_path());
    fs::copy_file(kFixtures / "legacy.b64", saveFile());
    engine::LogCapture log;
    SaveData& r = SaveData::Instance();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(BadFiles().empty());

    EXPECT_EQ(r.Money(), 52310);
    EXPECT_EQ(r.PlayerName(), "Player173409");
    EXPECT_EQ(r.List_WeaponGot.items(), (std::vector<int>{1, 3}));
    EXPECT_EQ(r.WeaponAd, (std::map<int, int>{{5, 2}}));
    EXPECT_EQ(r.BulletNum, (std::vector<int>{1, 0, 4}));
    EXPECT_EQ(r.fishlist.size(), 2u);
    EXPECT_EQ(r.lastgetstrength.ToIso8601(), "2022-04-15T09:12:33+08:00");
    EXPECT_EQ(r.lastendtimedate, engine::DateTime::MinValue());
    EXPECT_EQ(r.DeepLinkUri, "");
    EXPECT_EQ(r.language, kLanguageEnglish);
    EXPECT_EQ(r.BowlLevel1, 2);
    // Every captured message is searched, whatever its level, since a key in a mere warning would
    // be just as exposed.
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find(legacyKey()), std::string::npos) << "the key reached the log";
    }

    ASSERT_TRUE(SaveManager::Save());
    const std::string text = ReadText(saveFile());
    // A member name that can be found in the raw text shows that the file is no longer enciphered.
    ASSERT_NE(text.find("OnlineTimeLog"), std::string::npos);
    const Json plain = Json::parse(text);
    const Json original = Json::parse(ReadText(kFixtures / "legacy-plain.json"));
    // Only these members are compared, not the whole documents.
    for (const char* member : {"Money", "PlayerName", "List_WeaponGot", "WeaponAd", "BulletNum", "fishlist",
                               "list_LevelStarCount_levelid", "list_LevelStarCount_count", "Illustrated"}) {
        EXPECT_EQ(plain[member], original[member]) << member;
    }

    // Dropping the record makes the next call load again, this time from the plain file just
    // saved.
    SaveData::ResetInstance();
    EXPECT_EQ(SaveData::Instance().Money(), 52310);
}

struct UnreadableCase {
    const char* name;
    std::string text;
    std::string reason;  // part of the logged reason
};

TEST_F(SaveTest, EncipheredTextsThatCannotBeReadAreKeptAside) {
    const std::string key = legacyKey();
    // The cases fail at successive stages: Base64, whole blocks, padding, then JSON. "QUJDQQ" has
    // 6 characters, not a multiple of 4; "QUJDRA==" is well formed but stands for 4 bytes, short
    // of a 16-byte AES block. 1e400 is past the largest double, about 1.8e308.
    const std::vector<UnreadableCase> cases = {
        {"other key", Encipher(R"({"Money":5})", "0123456789abcdef0123456789abcdef"), "padding"},
        {"not JSON inside", Encipher("Money=5", key), "not valid JSON"},
        {"not Base64", "%%%%", "not Base64"},
        {"broken Base64 group",
         "QUJD"
         "QQ",
         "groups of 4"},
        {"not whole blocks", "QUJDRA==", "AES blocks"},
        {"a number past any double inside", Encipher(R"({"Money":1e400})", key), "number overflow"},
        {"nested a hundred thousand deep inside",
         Encipher(std::string(100000, '[') + std::string(100000, ']'), key), "nesting deeper"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData::ResetInstance();
        // Files set aside by the previous case would spoil the count of one below.
        for (const fs::path& bad : BadFiles()) {
            fs::remove(bad);
        }
        WriteText(saveFile(), c.text);
        engine::LogCapture log;
        SaveData& r = SaveData::Instance();
        // 1000 is the money of a fresh record, so neither the 5 inside some texts nor a half-read
        // record got through.
        EXPECT_EQ(r.Money(), 1000) << "a new record";
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);
        ASSERT_EQ(BadFiles().size(), 1u);
        EXPECT_EQ(ReadText(BadFiles()[0]), c.text);
        for (const auto& entry : log.entries()) {
            EXPECT_EQ(entry.message.find(key), std::string::npos) << "the key reached the log";
        }
    }
}

TEST_F(SaveTest, WithoutAUsableKeyTheOlderFormIsKeptAsideNotLost) {
    // Five characters instead of 32. The error has to name the needed length without repeating the
    // configured value, which the check for "short" proves.
    settings().Set("saveLegacyKey", "short");
    fs::create_directories(saveFile().parent_path());
    fs::copy_file(kFixtures / "legacy.b64", saveFile());
    engine::LogCapture log;
    EXPECT_EQ(SaveData::Instance().Money(), 1000);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "32 bytes"), 1);
    EXPECT_FALSE(log.Contains("short"));
    ASSERT_EQ(BadFiles().size(), 1u);
    EXPECT_EQ(ReadText(BadFiles()[0]), ReadText(kFixtures / "legacy.b64"));
}

TEST(LegacyCipherTest, DecryptsTheCheckedInFixture) {
    engine::Settings settings;
    ASSERT_TRUE(settings.LoadFile(fs::path(REEF_ASSETS_DIR) / "settings.json"));
    const std::string key = settings.GetString("saveLegacyKey");
    // Checked first, so that a wrong key length in the shipped settings is reported as such and
    // not as a failed decryption.
    ASSERT_EQ(key.size(), LegacyCipher::kKeyBytes) << "the shipped key must be 32 characters";
    std::string plain;
    std::string error;
    ASSERT_TRUE(LegacyCipher::Decrypt(ReadText(kFixtures / "legacy.b64"), key, plain, error)) << error;
    EXPECT_EQ(plain + "\n", ReadText(kFixtures / "legacy-plain.json"));
    // Line breaks, as some Base64 writers add them, are no obstacle.
    std::string wrapped = ReadText(kFixtures / "legacy.b64");
    // Position 64 lies inside the text, so the break has to be skipped in the middle of the data
    // and not just trimmed from an end.
    wrapped.insert(64, "\r\n");
    ASSERT_TRUE(LegacyCipher::Decrypt(wrapped, key, plain, error)) << error;
}

}  // namespace
}  // namespace reef::test
