/*
 * Drives LogServerManager against a loopback HTTP server and a clock that the tests move. The
 * client posts named events to the configured address, and it collects play periods in
 * _online_data, mirrors them in the save record and uploads them to online_time/ below that
 * address about every ten minutes. Sent periods leave the list only after the server has accepted
 * them. Requests finish in the background, so tests wait with RunUntil for a log line or a
 * received post. Settings and saved state must be in place before the client's first frame.
 * Further tests cover the attribution hooks, which write analytics lines instead of posting.
 */
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/save/SaveData.h"
#include "src/services/LogServerManager.h"
#include "src/services/ServiceSdks.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/src/services/ServicesFixture.h"

namespace reef::test {
namespace {

using OrderedJson = nlohmann::ordered_json;

struct Received {
    std::string path;
    std::string contentType;
    size_t headerCount = 0;
    std::string body;
};

// The log server's two endpoints; answers with the status the test sets.
class FakeLogServer {
public:
    // One handler serves both paths. The request is stored before the status is chosen, so a post
    // answered with an error still counts as received; the suffix online_time/ tells the upload
    // from a plain event.
    FakeLogServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on the server's threads while the test reads the list, so the lock
                // covers the push. It is released before the answer is built.
                std::lock_guard lock(mutex_);
                received_.push_back(
                    {req.path, req.get_header_value("Content-Type"), req.headers.size(), req.body});
            }
            res.status = req.path.ends_with("online_time/") ? onlineStatus.load() : eventStatus.load();
            res.set_content("{}", "application/json");
        };
        loopback.server.Post("/event/", handler);
        loopback.server.Post("/event/online_time/", handler);
        loopback.Start();
    }
    // Returns a copy taken under the lock, so callers can walk it while more requests arrive.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<Received> receivedAt(const std::string& path) {
        std::vector<Received> out;
        for (auto& r : received()) {
            if (r.path == path) {
                out.push_back(r);
            }
        }
        return out;
    }
    std::string url() const { return loopback.Url("/event/"); }

    // Atomic because a test sets them from its own thread while the server's threads read them,
    // for instance between a refused upload and the next one.
    std::atomic<int> eventStatus{200};
    std::atomic<int> onlineStatus{200};
    nettest::LoopbackServer loopback;

private:
    std::mutex mutex_;
    std::vector<Received> received_;
};

// Relies on ordered_json iterating in insertion order; a plain json object would give the keys
// sorted and hide a change of order.
std::vector<std::string> Keys(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

TimeLogPeriod Period(int start, int end) {
    TimeLogPeriod p;
    p["start"] = start;
    p["end"] = end;
    return p;
}

class LogServerTest : public ServicesTest {
protected:
    // The client on its own object, started by one frame.
    LogServerManager* StartClient(const std::string& url) {
        settings().Set("logServerUrl", url);
        settings().Set("appName", "Reef Hunt Test");
        settings().Set("appVersion", "2.3.4");
        auto* go = world.CreateGameObject("LogServerManager");
        client = go->AddComponent<LogServerManager>();
        Step();
        return client;
    }
    // Pause, focus, focus: the way a play period opens after a fresh start.
    void OpenPeriod() {
        // From a fresh client the flags isPause and isFocus go to true/false, then true/true, then
        // false/false, and the last step opens the period. If a period is already open, the pause
        // closes it first.
        client->OnApplicationPause(true);
        client->OnApplicationFocus(true);
        client->OnApplicationFocus(true);
    }
    // Unix seconds of the test clock, cast to int like the times stored in a period.
    int Now() const { return static_cast<int>(clock->Now().utc.time_since_epoch().count()); }
    const std::vector<TimeLogPeriod>& periods() const { return client->_online_data.time_log_list; }
    // A missing key reads as -1, which no time in these tests equals; a period index past the end
    // throws.
    int At(size_t period, const char* key) const {
        const int* value = periods().at(period).Find(key);
        return value != nullptr ? *value : -1;
    }
    std::string deviceId() { return world.Service<ServiceSdks>().publisher().DeviceId(); }

    // Forgets the record and its file, as on a first start.
    void FreshSave() {
        SaveData::ResetInstance();
        fs::remove_all(dataDir / "Data");
        // Looped tests count log lines per case, so those of the case before must go.
        logs.Clear();
    }

    // Owned by its game object. After DestroyImmediate the pointer is stale until the next case
    // assigns it.
    LogServerManager* client = nullptr;
};

TEST_F(LogServerTest, StartEventIsPostedWithItsHeaderAndKeysInOrder) {
    FakeLogServer server;
    StartClient(server.url());
    // The post completes on a later frame; the status line in the log marks that its answer has
    // been handled.
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("Status Code: 200"); }));

    const auto posts = server.receivedAt("/event/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].contentType, "application/json");
    const auto body = OrderedJson::parse(posts[0].body);
    EXPECT_EQ(Keys(body), std::vector<std::string>{"event"});
    const auto& event = body["event"];
    EXPECT_EQ(Keys(event), (std::vector<std::string>{"name", "uid", "uid_field", "app_name", "phone_platform",
                                                     "value", "income", "version", "created"}));
    EXPECT_EQ(event["name"], "启动游戏");
    EXPECT_EQ(event["uid"], deviceId());
    EXPECT_EQ(event["uid_field"], "adid");
    EXPECT_EQ(event["app_name"], "Reef Hunt Test");
    EXPECT_EQ(event["phone_platform"], "android");
    EXPECT_EQ(event["value"], 0);
    EXPECT_EQ(event["income"], 0);
    EXPECT_EQ(event["version"], "2.3.4");
    EXPECT_EQ(event["created"], kStartUnix);

    // The parameterless "open" attribution event goes out at start.
    const auto attribution = AnalyticsLines("attribution");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["token"], "TOKEN_OPEN_PLACEHOLDER");
    EXPECT_EQ(attribution[0]["sent"], true);
}

TEST_F(LogServerTest, ServerErrorIsOnlyLogged) {
    FakeLogServer server;
    server.eventStatus = 500;
    StartClient(server.url());
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("Status Code: 500"); }));
    // A retry would need further frames to show; after five more there is still just the one post.
    Steps(5);
    EXPECT_EQ(server.receivedAt("/event/").size(), 1u);  // not retried
}

TEST_F(LogServerTest, ServerDownIsLoggedAndFramesGoOn) {
    std::string url;
    {
        // The inner scope destroys the server, leaving an address whose port it no longer listens
        // on. With no HTTP answer, the status is logged as 0.
        FakeLogServer gone;
        url = gone.url();
    }
    StartClient(url);
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("Status Code: 0"); }));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "did not reach the server"), 1);
    // The failed request must also be released, or it would stay in the count of running ones.
    EXPECT_EQ(world.Service<engine::Net>().inFlight(), 0u);
}

TEST_F(LogServerTest, AddressDecidesWhetherAnythingIsPosted) {
    // logLine is null where the address is accepted and no message is checked.
    struct Case {
        std::string url;
        bool enabled;
        const char* logLine;
    };
    // Scheme and parsed host decide together: https is accepted, plain http only for a loopback
    // host, and letter case does not matter. The host has to match as a whole, so a name that
    // merely begins with the loopback address is refused.
    const std::vector<Case> cases = {
        {"", false, "logServerUrl is empty"},
        {"https://127.0.0.1:9/event/", true, nullptr},
        {"http://127.0.0.1:9/event/", true, nullptr},
        {"http://localhost:9/event/", true, nullptr},
        {"http://logs.example.com/event/", false, "plain http is only for a server on this machine"},
        {"ftp://logs.example.com/event/", false, "only https is used"},
        {"logs.example.com/event/", false, "it has no scheme"},
        // Read by hand, the user info looked like the host: the device id went to example.invalid.
        {"http://localhost:1@example.invalid/event/", false,
         "plain http is only for a server on this machine"},
        {"http://127.0.0.1:9@logs.example.com/event/", false,
         "plain http is only for a server on this machine"},
        {"HTTP://LOCALHOST:9/event/", true, nullptr},
        {"http://[::1]:9/event/", true, nullptr},
        {"http://127.0.0.1.example.com/event/", false, "plain http is only for a server on this machine"},
    };
    for (const auto& c : cases) {
        logs.Clear();
        settings().Set("logServerUrl", c.url);
        auto* go = world.CreateGameObject("client");
        auto* manager = go->AddComponent<LogServerManager>();
        // A frame of zero length starts the client without moving its timers.
        world.RunFrame(0);
        EXPECT_EQ(manager->postingEnabled(), c.enabled) << c.url;
        if (c.logLine != nullptr) {
            // An empty address counts as posting switched off and is logged as Info; a refused one
            // is an Error.
            EXPECT_EQ(
                logs.Count(c.enabled ? engine::LogLevel::Info
                                     : (c.url.empty() ? engine::LogLevel::Info : engine::LogLevel::Error),
                           c.logLine),
                1)
                << c.url;
        }
        // Removed at once so that this client takes no part in the next case's frames.
        world.DestroyImmediate(go);
    }
}

TEST_F(LogServerTest, FreshSaveLogsEmptyListEachTickUntilAPeriodOpens) {
    StartClient("");
    // A tick comes once the timer has passed 60 seconds and restarts it from 0, so 121 seconds
    // hold two ticks, with a second to spare for frames that overshoot.
    PlaySeconds(121);
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "OnlineTimeLogEnd _online_data is null ！"), 2);
    EXPECT_TRUE(periods().empty());

    OpenPeriod();
    ASSERT_EQ(periods().size(), 1u);
    // A new period has its end equal to its start; later ticks move only the end.
    EXPECT_EQ(periods()[0], Period(Now(), Now()));
    EXPECT_EQ(client->_online_data.online_time_log_index, 0);
    EXPECT_EQ(client->_online_data.OnlineTimeLogSendTime, Now());
    // The save record holds the live state.
    EXPECT_EQ(SaveData::Instance().OnlineTimeLog, client->_online_data);
}

TEST_F(LogServerTest, LogTimeOfExactlySixtyDoesNotTick) {
    StartClient("");
    OpenPeriod();
    clock->AdvanceSeconds(30);
    // The comparison is strict: at exactly 60 with a frame of length 0 nothing happens, and the
    // end still lies 30 seconds back, at the opening time. The next real frame takes the timer
    // past 60, sets the end to now and resets the timer to 0.
    client->_log_time = 60.0f;
    world.RunFrame(0);
    EXPECT_EQ(At(0, "end"), Now() - 30);
    EXPECT_EQ(client->_log_time, 60.0f);
    Step();
    EXPECT_EQ(At(0, "end"), Now());
    EXPECT_EQ(client->_log_time, 0.0f);
}

TEST_F(LogServerTest, PauseAndFocusSequences) {
    struct Case {
        std::string calls;  // P pause, F focus
        bool isPause;
        bool isFocus;
        size_t periodsOpened;
    };
    // Once isPause is set, the next call of either kind sets isFocus, and a focus with both flags
    // set clears them and opens a period. PPF therefore goes true/false, true/true, false/false
    // with one period, the same as PFF. A focus without a pause before it does nothing, as F, FF
    // and the last call of PFFF show.
    const std::vector<Case> cases = {
        {"P", true, false, 0},     {"PP", true, true, 0},    {"PF", true, true, 0},
        {"PFF", false, false, 1},  {"PPF", false, false, 1}, {"F", false, false, 0},
        {"FF", false, false, 0},   {"PFFP", true, false, 1}, {"PFFPFF", false, false, 2},
        {"PFFF", false, false, 1},
    };
    for (const auto& c : cases) {
        // Without this the periods saved by one case would be restored in the next and spoil its
        // count.
        FreshSave();
        auto* go = world.CreateGameObject("client");
        client = go->AddComponent<LogServerManager>();
        world.RunFrame(0);
        for (char call : c.calls) {
            call == 'P' ? client->OnApplicationPause(true) : client->OnApplicationFocus(true);
        }
        EXPECT_EQ(client->isPause, c.isPause) << c.calls;
        EXPECT_EQ(client->isFocus, c.isFocus) << c.calls;
        EXPECT_EQ(periods().size(), c.periodsOpened) << c.calls;
        world.DestroyImmediate(go);
    }
}

TEST_F(LogServerTest, TenMinutesGiveOneUploadOfEveryPeriodThenAFreshPeriod) {
    FakeLogServer server;
    // A period saved by an earlier run goes with the first upload, oldest first.
    SaveData::Instance().OnlineTimeLog.time_log_list.push_back(Period(kStartUnix - 500, kStartUnix - 400));
    // The client restores this record when it starts, so it is filled before StartClient. With a
    // valid index the client opens a period of its own behind the restored one.
    SaveData::Instance().OnlineTimeLog.online_time_log_index = 0;
    SaveData::Instance().OnlineTimeLog.OnlineTimeLogSendTime = static_cast<int>(kStartUnix);
    StartClient(server.url());
    // The old period stays as it ended; this run's opened at the start.
    const int started = Now();
    clock->AdvanceSeconds(1);
    client->OnApplicationPause(true);  // closes this run's first period
    client->OnApplicationFocus(true);
    client->OnApplicationFocus(true);  // opens one now
    const int opened = Now();

    PlaySeconds(601);
    // Both conditions are needed: the server has the request before the client has seen the
    // answer, and only the answer removes the sent periods.
    ASSERT_TRUE(RunUntil(
        [&] { return server.receivedAt("/event/online_time/").size() == 1 && periods().size() == 1; }));
    const auto uploads = server.receivedAt("/event/online_time/");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].contentType, "application/json");
    const auto body = OrderedJson::parse(uploads[0].body);
    EXPECT_EQ(Keys(body), std::vector<std::string>{"onlinedata"});
    const auto& data = body["onlinedata"];
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"times", "app_name", "phone_platform", "uid", "uid_field",
                                                    "version", "created"}));
    const int uploadTime = data["created"].get<int>();
    // Three periods in order: the restored one unchanged, this run's first with a length of one
    // second, and the open one, whose end is set at the moment of upload and so equals created.
    // This comparison ignores key order, which is checked separately below.
    EXPECT_EQ(Json::parse(data["times"].dump()),
              Json::parse(R"([{"start": )" + std::to_string(kStartUnix - 500) + R"(, "end": )" +
                          std::to_string(kStartUnix - 400) + R"(}, {"start": )" + std::to_string(started) +
                          R"(, "end": )" + std::to_string(started + 1) + R"(}, {"start": )" +
                          std::to_string(opened) + R"(, "end": )" + std::to_string(uploadTime) + "}]"));
    EXPECT_EQ(Keys(data["times"][0]), (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(data["uid"], deviceId());

    // Taken by the server: only the new period is left, starting and ending at the upload.
    EXPECT_EQ(periods()[0], Period(uploadTime, uploadTime));
    // The index is a position in the list, so it has to follow when the sent periods are removed
    // from the front.
    EXPECT_EQ(client->_online_data.online_time_log_index, 0);
    EXPECT_EQ(client->_online_data.OnlineTimeLogSendTime, uploadTime);
    EXPECT_EQ(SaveData::Instance().OnlineTimeLog, client->_online_data);
    EXPECT_EQ(
        logs.Count(engine::LogLevel::Warning, "SendUrlPostOnlineTimeLog : " + std::to_string(uploadTime)), 1);
    // The upload's log line keeps the device id out.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "[PostOnlineTimeLog] : "), 1);
    EXPECT_FALSE(logs.Contains(deviceId()));
}

TEST_F(LogServerTest, FailedUploadKeepsItsPeriodsForTheNextOne) {
    FakeLogServer server;
    server.onlineStatus = 503;
    StartClient(server.url());
    OpenPeriod();
    const int first = Now();
    PlaySeconds(601);
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("online-time upload not taken (status 503)"); }));
    // The refused period stays and a new one is open behind it, so two are held, in the save as
    // well.
    ASSERT_EQ(periods().size(), 2u);
    EXPECT_EQ(At(0, "start"), first);
    EXPECT_EQ(SaveData::Instance().OnlineTimeLog.time_log_list.size(), 2u);

    server.onlineStatus = 200;
    PlaySeconds(600);
    ASSERT_TRUE(RunUntil(
        [&] { return server.receivedAt("/event/online_time/").size() == 2 && periods().size() == 1; }));
    const auto second = OrderedJson::parse(server.receivedAt("/event/online_time/")[1].body);
    const auto& times = second["onlinedata"]["times"];
    // The kept period goes out again together with the one opened after it, and the older one
    // comes first.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0]["start"], first);
    EXPECT_LT(times[0]["start"].get<int>(), times[1]["start"].get<int>());
    EXPECT_EQ(client->_online_data.online_time_log_index, 0);
}

TEST_F(LogServerTest, UploadCutShortByDeactivationGoesAgainLater) {
    FakeLogServer server;
    std::atomic<bool> stall{true};
    server.loopback.server.Post("/stall/event/online_time/",
                                [&](const httplib::Request&, httplib::Response& res) {
                                    if (stall) {
                                        // Holds the answer back so that the upload is still
                                        // waiting when the object is switched off.
                                        server.loopback.Stall(std::chrono::seconds(5));
                                    }
                                    res.status = 200;
                                });
    // The start event posts to the base path, so that path needs a route of its own.
    server.loopback.server.Post("/stall/event/",
                                [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    StartClient(server.loopback.Url("/stall/event/"));
    OpenPeriod();
    const int first = Now();
    PlaySeconds(601);
    // Makes sure the upload has begun; otherwise the deactivation would interrupt nothing.
    ASSERT_TRUE(logs.Contains("SendUrlPostOnlineTimeLog"));
    // Deactivation ends the wait for the answer, so the sent periods stay in the list even though
    // the server replies with 200 once released. They go out again with the next upload, which
    // means the server may receive the same period twice.
    client->gameObject()->SetActive(false);
    client->gameObject()->SetActive(true);
    server.loopback.ReleaseStalls();
    stall = false;
    PlaySeconds(600);
    ASSERT_TRUE(RunUntil([&] { return periods().size() == 1; }));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "SendUrlPostOnlineTimeLog"), 2);
    // The one period left begins later than the first, so the second upload took the old periods
    // with it.
    EXPECT_GT(At(0, "start"), first);
}

// The first tick after a restart moved the previous run's open period to now:
// the days the game was closed counted as play.
TEST_F(LogServerTest, APeriodRestoredFromTheSaveEndsWhereItEnded) {
    FreshSave();
    // Three days are 259,200 seconds: if a tick reached the restored period, its length would jump
    // from 600 seconds to more than that.
    const int lastRun = static_cast<int>(kStartUnix) - 3 * 24 * 3600;
    SaveData::Instance().OnlineTimeLog.time_log_list = {Period(lastRun - 600, lastRun)};
    SaveData::Instance().OnlineTimeLog.online_time_log_index = 0;
    SaveData::Instance().OnlineTimeLog.OnlineTimeLogSendTime = static_cast<int>(kStartUnix) - 60;
    StartClient("");
    const int started = Now();
    // Just over a minute gives one tick, which must move the end of the period at index 1 and
    // leave index 0 alone.
    PlaySeconds(61);
    ASSERT_EQ(periods().size(), 2u);
    EXPECT_EQ(periods()[0], Period(lastRun - 600, lastRun)) << "the last run's period is kept as it was";
    EXPECT_EQ(At(1, "start"), started);
    EXPECT_GE(At(1, "end"), started + 60) << "this run plays in a period of its own";
    EXPECT_EQ(SaveData::Instance().OnlineTimeLog, client->_online_data);
}

TEST_F(LogServerTest, EmptyAddressKeepsPeriodsInTheSave) {
    StartClient("");
    EXPECT_EQ(world.Service<engine::Net>().inFlight(), 0u);
    OpenPeriod();
    const int opened = Now();
    // 1300 seconds cover two upload intervals of 600, yet the single period just grows: nothing is
    // sent and no new one is opened. Ticks move the end about once a minute, so it may lag the
    // clock by some 60 seconds, hence the bound of 1240.
    PlaySeconds(1300);
    ASSERT_EQ(periods().size(), 1u);
    EXPECT_GE(At(0, "end"), opened + 1240);
    EXPECT_FALSE(logs.Contains("SendUrlPostOnlineTimeLog"));
}

TEST_F(LogServerTest, CorruptIndexFromTheSaveIsLoggedAndRepairedByTheNextPeriod) {
    // With two periods the valid indices are 0 and 1, so these lie below the range, just past its
    // end and far beyond it.
    for (int index : {-1, 2, 7}) {
        FreshSave();
        SaveData::Instance().OnlineTimeLog.time_log_list = {Period(100, 200), Period(300, 400)};
        SaveData::Instance().OnlineTimeLog.online_time_log_index = index;
        SaveData::Instance().OnlineTimeLog.OnlineTimeLogSendTime = static_cast<int>(kStartUnix);
        auto* go = world.CreateGameObject("client");
        client = go->AddComponent<LogServerManager>();
        world.RunFrame(0);
        client->OnlineTimeLogEnd();
        EXPECT_EQ(logs.Count(engine::LogLevel::Error,
                             "OnlineTimeLogEnd error time_log_list.Count : 2 "
                             "online_time_log_index " +
                                 std::to_string(index)),
                  1)
            << index;
        // The failed close changed no entry, and the client's start opened no period either, since
        // the list still holds just the two saved ones.
        EXPECT_EQ(periods(), (std::vector<TimeLogPeriod>{Period(100, 200), Period(300, 400)})) << index;

        client->OnlineTimeLogStart();
        // Opening appends and points the index at the new entry, position 2 in all three cases,
        // whatever was stored before. The five seconds that follow make the end differ from the
        // start, so the write to it is visible.
        EXPECT_EQ(client->_online_data.online_time_log_index, 2) << index;
        clock->AdvanceSeconds(5);
        client->OnlineTimeLogEnd();
        EXPECT_EQ(At(2, "end"), Now()) << index;
        world.DestroyImmediate(go);
    }
}

TEST_F(LogServerTest, AnalyticsHooksHandTokenAndPairsToAttributionWithoutSending) {
    StartClient("");
    link.stageId = 7;
    // Stores the current time in the link, from which LogMissionPassEvent takes the seconds
    // played: 95 once the clock has moved by 95. The second pass event gives 95 too, so the first
    // does not clear the stamp.
    client->LogStartBattle();
    EXPECT_EQ(link.ClickPlayTime(), kStartUnix);
    clock->AdvanceSeconds(95);
    client->LogMissionPassEvent("7", 0);
    client->LogMissionPassEvent("7", 3);
    client->LogMoneyChange(150, "结算单倍");
    client->LogItemChange("Trophy3", "奖杯获得");
    client->LogRewardAd("复活");

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Expected {
        std::string token;
        Pairs params;
    };
    const std::vector<Expected> expected = {
        {"TOKEN_STAGE_START_PLACEHOLDER", {{"id", "7"}}},
        {"TOKEN_STAGE_END_PLACEHOLDER", {{"id", "7"}, {"time", "95"}, {"result", "0"}}},
        {"TOKEN_STAGE_END_PLACEHOLDER", {{"id", "7"}, {"time", "95"}, {"result", "3"}}},
        {"TOKEN_MONEY_CHANGE_PLACEHOLDER", {{"id", "money"}, {"value", "150"}, {"type", "结算单倍"}}},
        {"TOKEN_ITEM_CHANGE_PLACEHOLDER", {{"id", "money"}, {"name", "Trophy3"}, {"type", "奖杯获得"}}},
        {"TOKEN_AD_PLACEHOLDER", {{"id", "复活"}, {"type", "1"}}},
    };
    auto lines = AnalyticsLines("attribution");
    ASSERT_EQ(lines.size(), expected.size() + 1);  // after "open"
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& line = lines[i + 1];
        EXPECT_EQ(line["token"], expected[i].token) << i;
        // The hooks leave a line marked as not sent, unlike the open event, whose line has sent
        // set to true.
        EXPECT_EQ(line["sent"], false) << i;
        EXPECT_EQ(line["params"].get<Pairs>(), expected[i].params) << i;
    }
    // The log joins type and name in the reverse of the argument order.
    EXPECT_TRUE(logs.Contains("奖杯获得Trophy3"));
}

TEST_F(LogServerTest, HookWithoutATokenSendsNothing) {
    // Switched before the client starts, because the open event already needs its token then.
    UseStreamingAssets(fs::path(REEF_TEST_FIXTURES) / "services" / "three-events");
    StartClient("");
    client->LogMoneyChange(10, "购买");
    client->LogStartBattle();
    const auto lines = AnalyticsLines("attribution");
    // This configuration has no token for the money change, so that hook leaves no line and
    // stage_start follows open directly.
    ASSERT_EQ(lines.size(), 2u);  // "open" and "stage_start" only
    EXPECT_EQ(lines[1]["token"], "tok-start");
}

TEST_F(LogServerTest, SentMessagePostsANamedEvent) {
    FakeLogServer server;
    StartClient(server.url());
    client->SentMessage("打开商店");
    ASSERT_TRUE(RunUntil([&] { return server.receivedAt("/event/").size() == 2; }));
    const auto posts = server.receivedAt("/event/");
    std::vector<std::string> names;
    for (const auto& p : posts) {
        names.push_back(Json::parse(p.body)["event"]["name"]);
    }
    // The start event and the named one are separate posts whose order of arrival is not fixed, so
    // the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"启动游戏", "打开商店"}));
}

}  // namespace
}  // namespace reef::test
