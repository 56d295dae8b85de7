/*
 * Telemetry leaves by two paths: JSON posts to a configured log server, and named events handed to
 * the attribution SDK. Start reads the device id and settings, posts the start event and restores
 * the saved online-time list. Update then moves the open period's end forward about once a minute,
 * and that same tick decides whether the list is uploaded. _online_data is the working copy of the
 * list and is written back to the save as it changes; uploaded periods leave it only after the
 * request succeeds. postingEnabled_ gates both kinds of post, while attribution events do not
 * depend on it.
 */
#include "src/services/LogServerManager.h"

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/net/Net.h"
#include "engine/net/Url.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/services/AnalyticsFile.h"
#include "src/services/AttributionEventID.h"
#include "src/services/ServiceSdks.h"

namespace reef {

namespace {

const engine::HttpHeaders kJsonHeaders = {{"Content-Type", "application/json"}};

}  // namespace

// `why` is written only when the result is false. Hosts are compared whole, so a name that merely
// begins with localhost does not pass, and the IPv6 loopback is matched with its brackets.
bool LogServerManager::AddressAllowed(const std::string& address, std::string& why) {
    if (address.find("://") == std::string::npos) {
        why = "it has no scheme";
        return false;
    }
    // The request library's own parser: a hand-made one read the user info of
    // "http://localhost:1@example.invalid/" as the host and sent the device id away.
    std::optional<engine::UrlParts> parts = engine::ParseUrl(address);
    if (!parts) {
        why = "it is not an address with a host";
        return false;
    }
    if (parts->scheme == "https") {
        return true;
    }
    if (parts->scheme != "http") {
        why = "only https is used";
        return false;
    }
    // Plain http carries the device id in the clear: only a server on this machine may have it.
    if (parts->host == "127.0.0.1" || parts->host == "localhost" || parts->host == "[::1]") {
        return true;
    }
    why = "plain http is only for a server on this machine";
    return false;
}

LogServerManager* LogServerManager::Instance() {
    return instance_.get();
}

void LogServerManager::Awake() {
    // Track drops names it cannot find here, and Start looks up "open", so the table has to be
    // filled before either runs.
    eventdic = AttributionEventID::Table();
    instance_ = engine::Ref<LogServerManager>(this);
    isPause = false;
    isFocus = false;
}

void LogServerManager::OnDisable() {
    // Deactivation ends the upload routine unanswered: its periods stay and go again.
    uploadInFlight_ = false;
    uploadingPeriods_ = 0;
}

void LogServerManager::OnDestroy() {
    // Another instance may have taken the slot since; only the current holder clears it.
    if (instance_.get() == this) {
        instance_ = {};
    }
}

void LogServerManager::ReadAddress() {
    const auto& settings = world().Service<engine::Environment>().settings;
    url = settings.GetString("logServerUrl");
    App_name = settings.GetString("appName", "reefhunt");
    Version = settings.GetString("appVersion", "1.0.0");
    // Stays false through the early returns below. A refused address is still left in url, so code
    // that posts must go by this flag and not by url.
    postingEnabled_ = false;
    if (url.empty()) {
        engine::log::Info("event log: setting logServerUrl is empty, so nothing is posted to a log server");
        return;
    }
    std::string why;
    if (!AddressAllowed(url, why)) {
        engine::log::Error("event log: setting logServerUrl ({}) is not used: {}; nothing is posted",
                           engine::UrlForLog(url), why);
        return;
    }
    // CheckSendLog appends "online_time/" directly to url, so without the slash a path ending in
    // "event" would become "eventonline_time/".
    if (!url.ends_with("/")) {
        engine::log::Warning(
            "event log: setting logServerUrl ({}) should end with \"event/\"; a \"/\" is added",
            engine::UrlForLog(url));
        url += "/";
    }
    postingEnabled_ = true;
}

// The device id and ReadAddress come before Post, because the start event's body and target are
// built from the fields they fill.
void LogServerManager::Start() {
    PhoneUid_Field = "adid";
    PhoneUid = world().Service<ServiceSdks>().publisher().DeviceId();
    ReadAddress();
    OnlineTimeLogInit();
    EventName = "启动游戏";
    StartCoroutine(Post(url));
    auto open = eventdic.find("open");
    if (open != eventdic.end()) {
        AttributionEvent(open->second);
    }
}

void LogServerManager::Update() {
    UpdataOnlineTime();
}

int64_t LogServerManager::NowUnixSeconds() const {
    return world().clock().Now().utc.time_since_epoch().count();
}

// ordered_json keeps the keys in the order they are written here. Value and income are zeroed once
// read, so the next event does not repeat them.
nlohmann::ordered_json LogServerManager::BuildEvent() {
    nlohmann::ordered_json record;
    record["name"] = EventName;
    record["uid"] = PhoneUid;
    record["uid_field"] = PhoneUid_Field;
    record["app_name"] = App_name;
    record["phone_platform"] = Phone_Platform;
    record["value"] = EventValue;
    record["income"] = EventIncome;
    record["version"] = Version;
    record["created"] = NowUnixSeconds();
    EventValue = 0;
    EventIncome = 0;
    return record;
}

nlohmann::ordered_json LogServerManager::BuildOnlineTime(const std::vector<TimeLogPeriod>& data) {
    auto times = nlohmann::ordered_json::array();
    for (const TimeLogPeriod& period : data) {
        nlohmann::ordered_json entry;
        const int* start = period.Find(ONLINE_TIME_LOG_START_KEY);
        const int* end = period.Find(ONLINE_TIME_LOG_END_KEY);
        // A period that lacks a key is sent with 0 for it, so each entry carries both keys.
        entry[ONLINE_TIME_LOG_START_KEY] = start != nullptr ? *start : 0;
        entry[ONLINE_TIME_LOG_END_KEY] = end != nullptr ? *end : 0;
        times.push_back(std::move(entry));
    }
    nlohmann::ordered_json record;
    record["times"] = std::move(times);
    record["app_name"] = App_name;
    record["phone_platform"] = Phone_Platform;
    record["uid"] = PhoneUid;
    record["uid_field"] = PhoneUid_Field;
    record["version"] = Version;
    record["created"] = NowUnixSeconds();
    EventValue = 0;
    EventIncome = 0;
    return record;
}

// Sends one event a single time; a failure is logged and not retried. The address is taken by
// value because the coroutine outlives the call that started it.
engine::Routine LogServerManager::Post(std::string address) {
    ma = nlohmann::ordered_json::object();
    ma["event"] = BuildEvent();
    // Tested after the body is built, so `ma` shows the latest event even when nothing is posted.
    if (!postingEnabled_) {
        co_return;
    }
    // EventName may be changed by SentMessage during the wait, so the warning below uses a copy.
    const std::string name = EventName;
    auto request = world().Service<engine::Net>().Post(address, ma.dump(), kJsonHeaders);
    co_await engine::WaitForRequest(request);
    // Exact text: tools and people search the log for it.
    engine::log::Info("Status Code: {}", request->responseCode());
    if (request->state() == engine::WebRequestState::Failed) {
        engine::log::Warning("event log: \"{}\" did not reach the server: {}", name, request->errorText());
    }
    co_await engine::NextFrame();
}

// `data` is a snapshot of the list. New periods may be appended to the live list while the request
// runs, and they are not part of this upload.
engine::Routine LogServerManager::PostOnlineTimeLog(std::string address, std::vector<TimeLogPeriod> data) {
    OnlineTimeLogDic = nlohmann::ordered_json::object();
    OnlineTimeLogDic["onlinedata"] = BuildOnlineTime(data);
    const std::string body = OnlineTimeLogDic.dump();
    {
        // The log shows the body with the device id hidden.
        auto shown = OnlineTimeLogDic;
        shown["onlinedata"]["uid"] = HiddenId(PhoneUid);
        // Exact text: tools and people search the log for it.
        engine::log::Error("[PostOnlineTimeLog] : {}", shown.dump());
    }
    // Set before the wait, so that ticks arriving meanwhile do not start a second upload of the
    // same periods.
    uploadInFlight_ = true;
    uploadingPeriods_ = data.size();
    auto request = world().Service<engine::Net>().Post(std::move(address), body, kJsonHeaders);
    co_await engine::WaitForRequest(request);
    uploadInFlight_ = false;
    if (request->succeeded()) {
        auto& list = _online_data.time_log_list;
        // The sent periods sit at the front, since new ones are added at the back. With three sent
        // and one opened since, the index is 3; erasing three leaves one period and moves the
        // index to 0, still on the open one.
        const size_t taken = std::min(uploadingPeriods_, list.size());
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(taken));
        _online_data.online_time_log_index -= static_cast<int>(taken);
        SaveOnlineTime();
    } else {
        engine::log::Warning(
            "event log: online-time upload not taken ({}); its {} periods go with the next upload",
            request->state() == engine::WebRequestState::Failed
                ? request->errorText()
                : "status " + std::to_string(request->responseCode()),
            uploadingPeriods_);
    }
    uploadingPeriods_ = 0;
    co_await engine::NextFrame();
}

void LogServerManager::OnlineTimeLogInit() {
    _online_data = SaveData::Instance().OnlineTimeLog;
    // Until this is set, OnlineTimeLogStart and OnlineTimeLogEnd return at once, so neither can
    // save over the stored list before it has been read.
    is_init_online_time_log = true;
    const auto& list = _online_data.time_log_list;
    const int index = _online_data.online_time_log_index;
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        // The period open when the game last stopped ended there, at its last tick: moving its
        // end to now would count the time the game was closed as play. This run plays in a
        // period of its own.
        OnlineTimeLogStart();
    }
}

// The counter restarts from zero, so any time past the limit is dropped and ticks come slightly
// more than 60 seconds apart.
void LogServerManager::UpdataOnlineTime() {
    _log_time += static_cast<float>(time().deltaTime);
    if (_log_time > ONLINE_TIME_LOG_PER_LOG_TIME) {
        _log_time = 0;
        OnlineTimeLogEnd();
    }
}

// Moves the open period's end to now without closing it: a period started at 1000 and ticked at
// 1060 and 1120 ends as 1000 to 1120. A stop between ticks loses only the time since the last one.
void LogServerManager::OnlineTimeLogEnd() {
    if (!is_init_online_time_log) {
        return;
    }
    auto& list = _online_data.time_log_list;
    const int index = _online_data.online_time_log_index;
    if (list.empty()) {
        // Exact text: tools and people search the log for it.
        engine::log::Info("OnlineTimeLogEnd _online_data is null ！");
    } else if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        list[static_cast<size_t>(index)][ONLINE_TIME_LOG_END_KEY] = static_cast<int>(NowUnixSeconds());
        // Comes after the end is updated, so an upload started here includes this tick.
        CheckSendLog();
        SaveOnlineTime();
    } else {
        // Exact text: tools and people search the log for it.
        engine::log::Error("OnlineTimeLogEnd error time_log_list.Count : {} online_time_log_index {}",
                           list.size(), index);
    }
}

void LogServerManager::CheckSendLog() {
    const int now = static_cast<int>(NowUnixSeconds());
    // With the last upload at 1000, a tick at 1599 returns here and one at 1600 goes on.
    if (now - _online_data.OnlineTimeLogSendTime < ONLINE_TIME_LOG_PER_LOG) {
        return;
    }
    // With nowhere to send them, the periods wait in the save; one still in
    // flight is answered first, so no period goes twice.
    if (!postingEnabled_ || uploadInFlight_) {
        return;
    }
    // Stamped when the upload starts, not when it is answered, so a failed upload also waits the
    // full interval before its periods go again.
    _online_data.OnlineTimeLogSendTime = now;
    StartCoroutine(PostOnlineTimeLog(url + "online_time/", _online_data.time_log_list));
    // Exact text: tools and people search the log for it.
    engine::log::Warning("SendUrlPostOnlineTimeLog : {}", now);
    // Play goes on in a new period, because the one just sent will be erased on success and later
    // ticks must not extend it.
    OnlineTimeLogStart();
}

void LogServerManager::OnlineTimeLogStart() {
    if (!is_init_online_time_log) {
        return;
    }
    const int now = static_cast<int>(NowUnixSeconds());
    TimeLogPeriod period;
    period[ONLINE_TIME_LOG_START_KEY] = now;
    period[ONLINE_TIME_LOG_END_KEY] = now;
    auto& list = _online_data.time_log_list;
    // The first period of an empty list starts the upload interval, so it is not sent at the first
    // tick.
    if (list.empty()) {
        _online_data.OnlineTimeLogSendTime = now;
    }
    list.push_back(std::move(period));
    // The open period is the one just added, whatever index the save held.
    _online_data.online_time_log_index = static_cast<int>(list.size()) - 1;
    // Gives the new period a full interval before its first tick.
    _log_time = 0;
    SaveOnlineTime();
}

// Replaces the save's whole record with the working copy, so a change made directly to the save's
// record would be lost here.
void LogServerManager::SaveOnlineTime() {
    SaveData::Instance().OnlineTimeLog = _online_data;
    SaveManager::Save();
}

// For the calls pause, focus, pause, focus: the first ends the period, the second and third set
// isFocus, and the fourth starts a new period and clears both flags. Further pause calls before
// that do not move the end again.
void LogServerManager::OnApplicationPause(bool /*paused*/) {
    if (!isPause) {
        OnlineTimeLogEnd();
    } else {
        isFocus = true;
    }
    isPause = true;
}

void LogServerManager::OnApplicationFocus(bool /*hasFocus*/) {
    if (isFocus) {
        OnlineTimeLogStart();
        isPause = false;
        isFocus = false;
    } else if (isPause) {
        isFocus = true;
    }
}

// Translates the game's event name into the SDK's id; a name missing from the table is dropped
// without a log line.
void LogServerManager::Track(const char* eventName, const AttributionParams& params) {
    auto it = eventdic.find(eventName);
    if (it == eventdic.end()) {
        return;
    }
    world().Service<ServiceSdks>().attribution().TrackEvent(it->second, params);
}

void LogServerManager::LogStartBattle() {
    auto& game = Port<IGameManagerLink>(world());
    // LogMissionPassEvent subtracts this time to get the stage's duration: a start at 1000 and an
    // end at 1090 report "90".
    game.SetClickPlayTime(NowUnixSeconds());
    Track("stage_start", {{"id", std::to_string(game.CurrentStageId())}});
}

void LogServerManager::LogMissionPassEvent(const std::string& stage, int value) {
    const int64_t seconds = NowUnixSeconds() - Port<IGameManagerLink>(world()).ClickPlayTime();
    Track("stage_end", {{"id", stage}, {"time", std::to_string(seconds)}, {"result", std::to_string(value)}});
}

void LogServerManager::LogMoneyChange(int money, const std::string& reason) {
    Track("money_change", {{"id", "money"}, {"value", std::to_string(money)}, {"type", reason}});
}

void LogServerManager::LogItemChange(const std::string& name, const std::string& reason) {
    engine::log::Info("{}{}", reason, name);
    Track("item_change", {{"id", "money"}, {"name", name}, {"type", reason}});
}

void LogServerManager::LogRewardAd(const std::string& id) {
    Track("ad", {{"id", id}, {"type", "1"}});
}

// The message becomes EventName and stays there after the post.
void LogServerManager::SentMessage(const std::string& message) {
    EventName = message;
    StartCoroutine(Post(url));
}

// Takes an SDK id rather than an event name, so the table is not consulted.
void LogServerManager::AttributionEvent(const std::string& id) {
    world().Service<ServiceSdks>().attribution().TrackEvent(id);
}

}  // namespace reef
