// The download sequence end to end against a real server on 127.0.0.1: the
// list, each game's videos then frames, unpacked into the cache, counted in
// the module's save file, resumed and never fetched twice across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "src/crosspromo/CrossGameDefines.h"
#include "src/crosspromo/CrossIOHelper.h"
#include "src/crosspromo/CrossMedia.h"
#include "tests/src/crosspromo/CrossFixture.h"
#include "tests/support/ZipBuilder.h"

namespace reef::test {
namespace {

// Builds one entry of the server's game list. The adjust_name is what follows the last dot of the
// package, so "com.example.climber" gives "climber". Without a dot, rfind returns npos, adding 1
// wraps to 0, and the whole string is used.
nlohmann::ordered_json Game(const std::string& name, const std::string& package) {
    nlohmann::ordered_json g;
    g["package_name"] = package;
    g["platform"] = "android";
    g["status"] = 1;
    g["game_name"] = name;
    g["desc"] = "";
    g["adjust_name"] = package.substr(package.rfind('.') + 1);
    return g;
}

class CrossDownManagerTest : public CrossFixture {
protected:
    // The three generated games, as the development server lists them.
    void ServeGeneratedMedia() {
        InstallService();
        std::string error;
        ASSERT_TRUE(service.LoadMedia(REEF_CROSS_MEDIA_DIR, error)) << error;
    }

    bool RunToTheEnd(CrossRun& r) {
        // The manager is tested first because the run may not have one yet. Both conditions are
        // needed: busy() has to be false as well, so that no work is still under way when a test
        // looks at the files.
        return r.RunUntil([&] { return r.manager && r.manager->AllUnpacked() && !r.manager->busy(); });
    }

    // Reads the record back from disk and not from the instance in memory, so the checks see what
    // a later start would load.
    CrossSaveData SavedRecord() {
        nlohmann::json value;
        std::string error;
        EXPECT_EQ(CrossIOHelper::GetData((dataDir / "CrossData" / "CrossSave").string(), value, error),
                  CrossIOHelper::ReadResult::Read)
            << error;
        return CrossSaveData::FromJson(value, "test");
    }
};

TEST_F(CrossDownManagerTest, AFreshStartDownloadsAndUnpacksEveryGameAndCountsIt) {
    ServeGeneratedMedia();
    CrossRun& r = StartRun();
    r.StartManager();
    ASSERT_TRUE(RunToTheEnd(r));
    CrossDownManager& m = *r.manager;
    ASSERT_EQ(m.packageNeeds.size(), 3u);
    // ":" in a game's name becomes "-" in the list and in its folders.
    EXPECT_EQ(m.packageNeeds[1].game_name, "Deep- Abyss Hunter");
    for (const char* game : {"Coral Quest", "Deep- Abyss Hunter", "Kelp Garden"}) {
        SCOPED_TRACE(game);
        EXPECT_EQ(CrossMedia::ListFiles(dataDir / "Video" / game, CrossMedia::Kind::Video).size(), 2u);
        EXPECT_EQ(CrossMedia::ListFiles(dataDir / "Gif" / game, CrossMedia::Kind::Image).size(), 8u);
        // A leftover with this suffix would mean that unpacking had not been finished or tidied
        // up.
        EXPECT_FALSE(fs::exists(dataDir / "Video" / (std::string(game) + ".unpacking")));
    }
    EXPECT_TRUE(m.CanShow());
    const CrossSaveData saved = SavedRecord();
    // Each game has one video archive and one frame archive, so three games bring every counter to
    // 3 and the status below to 6 archives.
    EXPECT_EQ(saved.DownLoadVideo, 3);
    EXPECT_EQ(saved.DownLoadGif, 3);
    EXPECT_EQ(saved.ZipVideoUnpackNum, 3);
    EXPECT_EQ(saved.ZipGifUnpackNum, 3);
    EXPECT_TRUE(saved.ad_cache_start);
    EXPECT_TRUE(saved.ad_cache_end);
    ASSERT_TRUE(saved.packageNeeds.has_value());
    EXPECT_EQ(saved.packageNeeds->size(), 3u);
    // The status line says what the home screen's indicator shows once all is in.
    const CrossDownloadStatus status = m.downloadStatus();
    EXPECT_EQ(status.archivesDone, 6);
    EXPECT_EQ(status.archivesTotal, 6);
    EXPECT_FALSE(status.downloading);
}

TEST_F(CrossDownManagerTest, ARestartFetchesTheListAgainButNoArchiveTwice) {
    ServeGeneratedMedia();
    {
        CrossRun& first = StartRun();
        first.StartManager();
        ASSERT_TRUE(RunToTheEnd(first));
    }
    // Ends the first run before the second starts, so the second has only the files in the data
    // directory to go by. The reference taken in the block above must not be used after this.
    run.reset();
    CrossRun& second = StartRun();
    second.StartManager();
    ASSERT_TRUE(RunToTheEnd(second));
    // One list request for each start, against a single GET per archive over both.
    EXPECT_EQ(service.listRequests(), 2);
    for (const char* archive : {"coral-quest_video.zip", "coral-quest_gif.zip", "abyss-hunter_video.zip",
                                "abyss-hunter_gif.zip", "kelp-garden_video.zip", "kelp-garden_gif.zip"}) {
        EXPECT_EQ(service.archiveGets(archive), 1) << archive;
    }
}

TEST_F(CrossDownManagerTest, AStopHalfWayThroughADownloadResumesWhereItStopped) {
    ServeGeneratedMedia();
    // Slow enough to be caught in the middle of the first archive.
    service.SetArchiveSeconds(3);
    const fs::path partial = dataDir / "Video" / "Coral Quest.zip";
    {
        CrossRun& first = StartRun();
        first.StartManager();
        // At 3 s an archive, progress just over a fifth leaves bytes on disk and plenty of time to
        // stop before the end.
        ASSERT_TRUE(first.RunUntil([&] { return first.manager->downloadStatus().progress > 0.2f; }));
    }
    // The run ended mid-transfer: its worker was stopped and joined, the part stays.
    run.reset();
    // Measured after the reset, when no worker can write to the file any more; this size is the
    // offset at which the next run has to go on.
    const auto kept = fs::file_size(partial);
    const auto total = GeneratedArchives("coral-quest").video.size();
    // Both bounds are needed: an empty part would leave nothing to resume, and a full one would
    // mean that the download had already ended.
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, total);
    service.SetArchiveSeconds(0);
    CrossRun& second = StartRun();
    second.StartManager();
    ASSERT_TRUE(RunToTheEnd(second));
    const auto ranges = service.archiveRanges("coral-quest_video.zip");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    // Offsets count from 0, so the kept size is also the first byte still wanted: with 1000 bytes
    // on disk, 0 to 999 are there and the request is "bytes=1000-".
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(kept) + "-");
    // A wrong offset or a body written twice would show up as a difference here. The check also
    // relies on the archive staying on disk after it has been unpacked.
    EXPECT_EQ(ReadBytes(partial), GeneratedArchives("coral-quest").video);
}

TEST_F(CrossDownManagerTest, AHostileServerWritesNothingOutsideTheCacheWhileAnHonestGameLands) {
    // The two games with unusable names get these same good archives, so their names alone decide
    // that they are passed over.
    const PromoArchives honest = GeneratedArchives("kelp-garden");
    const std::string slip = testsupport::MakeZip({{"clip.mp4", "x"}, {"../../../../escaped.txt", "pwned"}});
    // A name that would climb out of the cache, an archive that would, and a fair game after them.
    service.AddGame(Game("../../escaped", "com.example.climber"), "climber_video.zip", honest.video,
                    "climber_gif.zip", honest.gif);
    service.AddGame(Game("Slipper", "com.example.slipper"), "slipper_video.zip", slip, "slipper_gif.zip",
                    slip);
    service.AddGame(Game("", "com.example.nameless"), "nameless_video.zip", honest.video, "nameless_gif.zip",
                    honest.gif);
    service.AddGame(Game("Kelp Garden", "com.example.kelpgarden"), "kelp_video.zip", honest.video,
                    "kelp_gif.zip", honest.gif);
    InstallService();
    CrossRun& r = StartRun();
    r.StartManager();
    // The end is reached although three of the four games never land, so a refused game must not
    // hold up the ones after it.
    ASSERT_TRUE(RunToTheEnd(r));
    EXPECT_TRUE(fs::is_directory(dataDir / "Video" / "Kelp Garden"));
    EXPECT_TRUE(fs::is_directory(dataDir / "Gif" / "Kelp Garden"));
    // Nothing was fetched for names that cannot be folders; the hostile archive is gone.
    EXPECT_EQ(service.archiveGets("climber_video.zip"), 0);
    EXPECT_EQ(service.archiveGets("nameless_video.zip"), 0);
    // The archive is refused as a whole: its clip.mp4 would be acceptable alone, yet no folder for
    // the game may remain.
    EXPECT_FALSE(fs::exists(dataDir / "Video" / "Slipper"));
    EXPECT_FALSE(fs::exists(dataDir / "Video" / "Slipper.zip"));
    // Two checks for each path: the first looks for the telltale name, and the second also catches
    // a stray file under any other name.
    for (const std::string& path : Everything()) {
        EXPECT_EQ(path.find("escaped"), std::string::npos) << path;
        EXPECT_TRUE(path == "data" || path.starts_with("data/Video") || path.starts_with("data/Gif") ||
                    path.starts_with("data/CrossData") || path == "data/advertising_id")
            << path;
    }
    // The widget offers the one game it can show.
    EXPECT_TRUE(r.manager->CanShow());
}

TEST_F(CrossDownManagerTest, TheStoredListOnlyGrowsAndLeavesThisGameOut) {
    // The stored and served lists are matched by position, not by name. Stored {A} and served {X,
    // C} give {A, C}: index 0 is already taken by A, so X is dropped, and C at index 1 is added at
    // the end. A served list that is shorter than the stored one adds nothing.
    struct Case {
        const char* what;
        std::vector<std::string> stored;  // game names already saved; empty: no list yet
        std::vector<std::string> served;
        std::vector<std::string> expectStored;
        // What the manager offers: the stored list without the entry that carries this game's own
        // package id. The entry stays in the saved list, as the first case shows.
        std::vector<std::string> expectPromoted;
    };
    // "Self" carries this game's own package id (setting packageName).
    const Case cases[] = {
        {"a first list", {}, {"A", "Self", "B:2"}, {"A", "Self", "B-2"}, {"A", "B-2"}},
        {"a shorter list changes nothing", {"A", "B"}, {"X"}, {"A", "B"}, {"A", "B"}},
        {"a longer list adds at the end", {"A"}, {"X", "C"}, {"A", "C"}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's run goes first, so that nothing still uses the data directory when it is
        // removed. Each case then starts from an empty one.
        run.reset();
        fs::remove_all(dataDir);
        // Declared before the server and so destroyed after it, which keeps the listing alive for
        // as long as the server may call its handlers.
        devserver::CrossPromoService listing;
        nettest::LoopbackServer server;
        for (const std::string& name : c.served) {
            // The case looks no further than the list, so the content of the archives plays no
            // part in the outcome.
            listing.AddGame(Game(name, name == "Self" ? "com.example.reefhunt" : "com.example.other"),
                            name + "_v.zip", "", name + "_g.zip", "");
        }
        listing.Install(server.server);
        server.Start();
        if (!c.stored.empty()) {
            CrossSaveData record;
            // The list is optional, and a record without one means that no list was ever stored;
            // it has to be given a value before names can be added.
            record.packageNeeds.emplace();
            for (const std::string& name : c.stored) {
                CrossPackageNeed need;
                need.game_name = name;
                record.packageNeeds->push_back(need);
            }
            // Written in the module's own format before the run starts, so the manager finds it as
            // the record of an earlier start.
            WriteBytes(dataDir / "CrossData" / "CrossSave", CrossIOHelper::SerializeObject(record.ToJson()));
        }
        {
            // A run of its own and not StartRun(), so that it talks to this case's server and ends
            // with the block, before that server goes.
            CrossRun r(dataDir, server.Url(""));
            r.world.Service<engine::Environment>().settings.Set("packageName", "com.example.reefhunt");
            r.StartManager();
            ASSERT_TRUE(r.RunUntil([&] { return r.manager->listReady(); }));
            std::vector<std::string> stored, promoted;
            // The list is dereferenced without a check, which holds because listReady() was
            // awaited first.
            for (const auto& need : *CrossSaveData::Instance().packageNeeds) {
                stored.push_back(need.game_name);
            }
            for (const auto& need : r.manager->packageNeeds) {
                promoted.push_back(need.game_name);
            }
            EXPECT_EQ(stored, c.expectStored);
            EXPECT_EQ(promoted, c.expectPromoted);
        }
    }
}

TEST_F(CrossDownManagerTest, AFailingListIsAskedForAgainWithOneLogLinePerStreak) {
    std::atomic<int> failuresLeft = 4;  // the server answers on its own thread
    http.server.Get("/adjust/cache_cross_video", [&](const httplib::Request&, httplib::Response& res) {
        if (failuresLeft > 0) {
            --failuresLeft;
            res.status = 503;
            res.set_content("busy", "text/plain");
            return;
        }
        res.set_content(R"({"code":0,"data":[]})", "application/json");
    });
    engine::LogCapture logs;
    CrossRun& r = StartRun();
    r.StartManager();
    ASSERT_TRUE(r.RunUntil([&] { return r.manager->listReady(); }));
    EXPECT_EQ(failuresLeft, 0);
    // Four answers of 503 make one streak and so one warning; the fifth request succeeds and logs
    // its line once.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "请求错误,等待之后重新请求"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "请求成功"), 1);
    // An empty list: every video is "downloaded" at once, and there is nothing to show.
    EXPECT_TRUE(CrossSaveData::Instance().ad_cache_end);
    EXPECT_FALSE(r.manager->CanShow());
    EXPECT_EQ(r.manager->ShowPrefab(CrossCampaign::interstitial), nullptr);
    EXPECT_TRUE(logs.Contains("广告未准备好"));
}

TEST_F(CrossDownManagerTest, AClickReportCarriesItsValuesEscapedAndIsRetriedUntilTaken) {
    std::atomic<int> refusals = 1;
    std::mutex lock;  // the server answers on its own thread
    std::vector<std::string> queries;
    // Copies the list under the lock, so the test thread does not read it while the handler is
    // adding to it.
    auto seen = [&] {
        std::lock_guard held(lock);
        return queries;
    };
    http.server.Get("/adjust/onelink_click", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard held(lock);
        // The server side decodes the query, so the app name comes out whole only if the client
        // escaped it: a raw "&" would cut the value off after "reef". The advertising id is not
        // known beforehand, so just its length is noted.
        queries.push_back(req.get_param_value("app_name") + "|" + req.get_param_value("media_source") + "|" +
                          req.get_param_value("os") + "|" + req.get_param_value("campaign") + "|" +
                          (req.get_param_value("ifa").size() == 36 ? "id" : "no id"));
        // The decrement yields the old value: 1 answers the first report with 500, and 0 answers
        // the second with 200. Further reports would go below zero and still get 200.
        res.status = refusals-- > 0 ? 500 : 200;
    });
    CrossRun& r = StartRun();
    // Set between StartRun and StartManager, so the value is there before the manager starts.
    r.world.Service<engine::Environment>().settings.Set("crossPromoAppName", "reef&hunt=1");
    r.StartManager();
    // The advertising id arrives a frame after it is asked for.
    ASSERT_TRUE(r.RunUntil([&] { return !r.manager->adid.empty(); }));
    r.manager->SendDownGame("coral quest", CrossCampaign::reward);
    ASSERT_TRUE(r.RunUntil([&] { return seen().size() == 2; }));
    EXPECT_EQ(seen()[0], "coral quest|reef&hunt=1|android|reward|id");
    // The repeat has to carry the same values as the refused report.
    EXPECT_EQ(seen()[1], seen()[0]);
}

TEST_F(CrossDownManagerTest, WithNoServerSetTheModuleStaysIdle) {
    // A working server is there all the same, so zero list requests mean that the manager did not
    // ask, not that it failed to connect.
    InstallService();
    CrossRun& r = StartRun();
    r.world.Service<engine::Environment>().settings.Set("crossPromoUrl", "");
    r.StartManager();
    // Many frames are run, so that a request made after a delay would be noticed too.
    r.Frames(400);
    EXPECT_FALSE(r.manager->active());
    EXPECT_EQ(service.listRequests(), 0);
    // An idle module does not even create the folder for its save file.
    EXPECT_FALSE(fs::exists(dataDir / "CrossData"));
    EXPECT_EQ(r.manager->ShowPrefab(CrossCampaign::interstitial), nullptr);
}

}  // namespace
}  // namespace reef::test
