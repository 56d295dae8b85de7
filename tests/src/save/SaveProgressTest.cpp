#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/save/SaveCodec.h"
#include "src/save/SaveData2.h"
#include "src/save/SaveFile.h"
#include "tests/src/save/SaveFixture.h"

namespace reef::test {
namespace {

using Json = nlohmann::json;

class SaveProgressTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        engine::GameObject* go = world.CreateGameObject("SaveManager");
        go->AddComponent<SaveManager>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(1.0 / 50.0);
        }
    }
    Json Saved() { return Json::parse(ReadText(saveFile())); }
};

// A session was lost on a crash: the record was written only on quit, on focus
// changes and on online-time ticks.
TEST_F(SaveProgressTest, ProgressIsWrittenAtTheEndOfTheFrameThatMadeIt) {
    Frames(1);
    const uint64_t before = SaveData::Instance().writes();
    SaveData& save = SaveData::Instance();
    // One stage's results: money, stars, the stage and a trophy in one frame.
    save.SetMoney(1500);
    SaveData2::Instance().SetLevelStarCount(1, 3);
    save.SetCompleteLevel(1);
    SaveData2::Instance().SetTrophyGet(1, true);
    EXPECT_EQ(Saved()["Money"], 1000) << "not before the frame ends";
    Frames(1);
    EXPECT_EQ(Saved()["Money"], 1500);
    EXPECT_EQ(Saved()["CompleteLevel"], 1);
    EXPECT_EQ(save.writes(), before + 1) << "a burst of changes is one write";
}

TEST_F(SaveProgressTest, ChangesEveryFrameAreWrittenAtMostTwiceASecond) {
    Frames(1);
    SaveData& save = SaveData::Instance();
    const uint64_t before = save.writes();
    for (int frame = 0; frame < 100; ++frame) {  // two seconds of a dragged slider
        save.SetMoney(2000 + frame);
        Frames(1);
    }
    EXPECT_LE(save.writes() - before, 5u);
    Frames(30);
    EXPECT_EQ(Saved()["Money"], 2099) << "the last change still reaches the file";
}

TEST_F(SaveProgressTest, AChangeNobodyMarkedIsWrittenByThePeriodicCheck) {
    Frames(1);
    SaveData::Instance().CumulativeMoney = 321.5;  // idle income, accumulated directly
    Frames(static_cast<int>(SaveManager::kCheckSeconds * 50) + 2);
    EXPECT_EQ(Saved()["CumulativeMoney"], 321.5);
    const uint64_t writes = SaveData::Instance().writes();
    Frames(static_cast<int>(SaveManager::kCheckSeconds * 50) + 2);
    EXPECT_EQ(SaveData::Instance().writes(), writes) << "an unchanged record is not written again";
}

struct PlantedCase {
    const char* name;
    void (*plant)(const fs::path& temporary, const fs::path& victim);
};

// The temporary file was opened with O_CREAT|O_TRUNC: a symlink there made the
// save overwrite its target, a FIFO blocked it for ever.
TEST_F(SaveProgressTest, APlantedTemporaryFileIsRemovedNeverFollowed) {
    const std::vector<PlantedCase> cases = {
        {"symlink", [](const fs::path& t, const fs::path& victim) { fs::create_symlink(victim, t); }},
        {"fifo", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
        {"dangling symlink",
         [](const fs::path& t, const fs::path& victim) {
             fs::create_symlink(victim.string() + ".absent", t);
         }},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path victim = dataDir / "victim.txt";
        WriteText(victim, "keep me");
        const fs::path temporary = SaveFile::TemporaryPathFor(saveFile());
        c.plant(temporary, victim);
        SaveData::Instance().SetMoney(4321);
        ASSERT_TRUE(SaveManager::Save());
        EXPECT_EQ(ReadText(victim), "keep me");
        EXPECT_FALSE(fs::exists(victim.string() + ".absent"));
        EXPECT_EQ(Saved()["Money"], 4321);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saveFile())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    }
}

// On a full disk the copy of a repaired save was a 0-byte file beside the original.
TEST_F(SaveProgressTest, ACopyAsideThatCannotBeWrittenWholeIsRemovedAndTheOriginalStays) {
    SaveData& r = SaveData::GetDefaultSaveData();
    for (int i = 0; i < 200; ++i) {
        r.Illustrated.push_back(i);
    }
    Json j = Json::parse(SaveCodec::ToText(r));
    j["Money"] = -5;  // a repair, so the file as it was is kept aside
    const std::string text = j.dump();
    WriteText(saveFile(), text);
    SaveData::ResetInstance();

    // The file-size limit stands in for a full disk: writes past it fail.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tight = old;
    tight.rlim_cur = 100;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    engine::LogCapture log;
    SaveData& loaded = SaveData::Instance();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(loaded.Money(), 0);
    EXPECT_TRUE(BadFiles().empty()) << "no partial copy stays";
    EXPECT_EQ(ReadText(saveFile()), text) << "the original stays";
    EXPECT_TRUE(SaveData::FileProtected()) << "and is not saved over this run";
    EXPECT_FALSE(SaveManager::Save());
    EXPECT_EQ(ReadText(saveFile()), text);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "cannot copy"), 1);
}

}  // namespace
}  // namespace reef::test
