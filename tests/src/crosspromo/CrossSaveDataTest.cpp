// The module's save file, the names the cache gives games, and the order in
// which a cache folder's files are used.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/crosspromo/CrossCacheName.h"
#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossIOHelper.h"
#include "src/crosspromo/CrossMedia.h"
#include "src/crosspromo/CrossSaveManager.h"
#include "tests/src/crosspromo/CrossFixture.h"

namespace reef::test {
namespace {

// Checks how the saved record is written, read back and repaired, and how cache names and media
// listings are formed. The record tests share one pattern: a file is put in the data folder by an
// earlier run or by hand, StartRun builds a new run that resets the CrossSaveData singleton, and
// the next Instance() has to reflect the file. The data folder belongs to the fixture and outlives
// each run, which is what makes a restart possible. The name test needs no world and stands
// outside the fixture.
class CrossSaveDataTest : public CrossFixture {
protected:
    fs::path SaveFile() const { return dataDir / "CrossData" / "CrossSave"; }
};

TEST_F(CrossSaveDataTest, ANewInstallWritesTheDefaultRecordWithItsMembersInOrder) {
    CrossRun& r = StartRun();
    r.world.CreateGameObject("save")->AddComponent<CrossSaveManager>();
    // Adding the component is enough to write the file: no frame is run and Save is not called.
    // The whole text is compared, so a reordered member, added whitespace, or [] in place of null
    // for packageNeeds fails here.
    EXPECT_EQ(
        ReadBytes(SaveFile()),
        R"({"packageNeeds":null,"DownLoadVideo":0,"DownLoadGif":0,"ZipVideoUnpackNum":0,)"
        R"("ZipGifUnpackNum":0,"NeedOpenOtherGame":false,"ad_cache_start":false,"ad_cache_end":false})");
}

TEST_F(CrossSaveDataTest, ARecordSurvivesARestartWithEveryGameMemberInOrder) {
    {
        // The block keeps these references from being used after the second StartRun, which
        // destroys this run and resets the record.
        CrossRun& r = StartRun();
        r.world.CreateGameObject("save")->AddComponent<CrossSaveManager>();
        CrossSaveData& record = CrossSaveData::Instance();
        CrossPackageNeed need;
        need.package_name = "com.example.coralquest";
        need.game_name = "Coral Quest";
        need.status = 2;
        need.download_url = "http://127.0.0.1/v.zip";
        record.packageNeeds = std::vector<CrossPackageNeed>{need};
        record.DownLoadVideo = 1;
        record.ZipVideoUnpackNum = 1;
        record.ad_cache_start = true;
        EXPECT_TRUE(CrossSaveManager::Save());
    }
    // The text is read before the second run starts, so the written form is checked independently
    // of the loader. Members left unset must appear as empty strings, not be dropped.
    const std::string text = ReadBytes(SaveFile());
    EXPECT_NE(text.find(R"({"package_name":"com.example.coralquest","platform":"","status":2,"game_name":)"
                        R"("Coral Quest","desc":"","game_download_url":"","gif_download_url":"",)"
                        R"("download_url":"http://127.0.0.1/v.zip","adjust_name":""})"),
              std::string::npos)
        << text;
    StartRun();
    const CrossSaveData& again = CrossSaveData::Instance();
    ASSERT_TRUE(again.packageNeeds.has_value());
    EXPECT_EQ(again.packageNeeds->at(0).game_name, "Coral Quest");
    EXPECT_EQ(again.DownLoadVideo, 1);
    EXPECT_EQ(again.ZipVideoUnpackNum, 1);
    EXPECT_TRUE(again.ad_cache_start);
    // Only ad_cache_start was set, so this catches the two flags being swapped or read from the
    // same member.
    EXPECT_FALSE(again.ad_cache_end);
}

TEST_F(CrossSaveDataTest, AnUnreadableFileIsKeptAsideAndTheGameGoesOnWithANewRecord) {
    // The text breaks off inside the array. DownLoadVideo is readable as 2 before the break, yet 0
    // is expected below: nothing is salvaged from a file that does not parse.
    WriteBytes(SaveFile(), R"({"DownLoadVideo": 2, "packageNeeds": [)");
    // Capturing starts before the run so that no message logged while it is set up is missed.
    engine::LogCapture logs;
    StartRun();
    const CrossSaveData& record = CrossSaveData::Instance();
    EXPECT_EQ(record.DownLoadVideo, 0);
    EXPECT_FALSE(record.packageNeeds.has_value());
    EXPECT_FALSE(fs::exists(SaveFile()));
    int kept = 0;
    // The kept copy is matched by prefix because the rest of its name is not fixed; exactly one
    // must exist.
    for (const auto& e : fs::directory_iterator(SaveFile().parent_path())) {
        kept += e.path().filename().string().starts_with("CrossSave.bad-") ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "is not JSON"), 1);
}

TEST_F(CrossSaveDataTest, MembersOfTheWrongKindAreLoggedAndTheRestIsKept) {
    WriteBytes(SaveFile(),
               R"({"packageNeeds":[{"game_name":7,"package_name":"com.a.b"},"junk"],)"
               R"("DownLoadVideo":-3,"DownLoadGif":"2","ZipVideoUnpackNum":1,"ad_cache_end":"yes"})");
    engine::LogCapture logs;
    StartRun();
    const CrossSaveData& record = CrossSaveData::Instance();
    ASSERT_TRUE(record.packageNeeds.has_value());
    // Entries keep their places: the counters index them.
    ASSERT_EQ(record.packageNeeds->size(), 2u);
    EXPECT_EQ(record.packageNeeds->at(0).package_name, "com.a.b");
    EXPECT_EQ(record.packageNeeds->at(0).game_name, "");
    EXPECT_EQ(record.DownLoadVideo, 0);
    EXPECT_EQ(record.DownLoadGif, 0);
    EXPECT_EQ(record.ZipVideoUnpackNum, 1);
    EXPECT_FALSE(record.ad_cache_end);
    // One warning for each bad value: the numeric game_name, the "junk" entry, the negative
    // DownLoadVideo, the quoted DownLoadGif and the text in ad_cache_end. "2" is not converted to
    // a number.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 5);
}

TEST(CrossCacheNameTest, AServerNameBecomesOnePlainFileNameOrNothing) {
    struct Case {
        const char* given;
        const char* cached;  // null: refused
    };
    // Characters unfit for a file name become one dash each, so the ">|*" after Fish gives three.
    // Spaces and dots are trimmed from both ends, and a name with nothing left, as " . ", is
    // refused. Path separators are refused rather than replaced, and so are bytes that are not
    // UTF-8.
    const Case cases[] = {
        {"Coral Quest", "Coral Quest"},
        {"深海猎手", "深海猎手"},
        {"Deep- Abyss", "Deep- Abyss"},
        {"What? <Fish>|*", "What- -Fish---"},
        {"  .hidden. ", "hidden"},
        {"tab\there", "tab-here"},
        {"../escape", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"..", nullptr},
        {"", nullptr},
        {" . ", nullptr},
        {"\xff\xfe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const auto name = SafeCacheName(c.given);
        if (c.cached == nullptr) {
            // The dereference is evaluated only when the check fails, which is when a value
            // exists.
            EXPECT_FALSE(name.has_value()) << *name;
        } else {
            ASSERT_TRUE(name.has_value());
            EXPECT_EQ(*name, c.cached);
        }
    }
    // One byte over the limit is refused outright, not shortened.
    EXPECT_FALSE(SafeCacheName(std::string(kMaxCacheNameBytes + 1, 'a')).has_value());
}

TEST_F(CrossSaveDataTest, ACacheFolderGivesItsMediaInNumberOrderLeavingTheRestOut) {
    const fs::path folder = sandbox / "frames";
    for (const char* name : {"frame10.png", "frame9.png", "frame0.png", "frame1.PNG", "frame1.png.meta",
                             ".hidden.png", "notes.txt", "sub/frame2.png"}) {
        // The content is no real image, so files are picked by name alone.
        WriteBytes(folder / name, "x");
    }
    std::vector<std::string> names;
    for (const auto& file : CrossMedia::ListFiles(folder, CrossMedia::Kind::Image)) {
        names.push_back(file.lexically_relative(folder).string());
    }
    // Numbers are compared as numbers: plain text order would put frame10 before frame9. The
    // extension matches in either case, and the subfolder's frame2 comes after the folder's own
    // files despite its lower number.
    EXPECT_EQ(names, (std::vector<std::string>{"frame0.png", "frame1.PNG", "frame9.png", "frame10.png",
                                               "sub/frame2.png"}));
    // A folder that does not exist gives an empty list instead of an exception.
    EXPECT_TRUE(CrossMedia::ListFiles(sandbox / "missing", CrossMedia::Kind::Video).empty());
}

}  // namespace
}  // namespace reef::test
