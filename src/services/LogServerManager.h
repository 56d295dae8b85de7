#pragma once
// The game's own telemetry client: posts the start event and the online-time
// periods to the log server, and owns the analytics hooks the game calls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "src/save/OnlineTimeLogdata.h"
#include "src/services/IAttributionSdk.h"

namespace reef {

class LogServerManager : public engine::Component {
public:
    static constexpr float ONLINE_TIME_LOG_PER_LOG_TIME = 60.0f;  // seconds between online-time ticks
    static constexpr int ONLINE_TIME_LOG_PER_LOG = 600;           // least seconds between two uploads
    static constexpr const char* ONLINE_TIME_LOG_START_KEY = "start";
    static constexpr const char* ONLINE_TIME_LOG_END_KEY = "end";

    // The one client, set at creation.
    static LogServerManager* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Application notices. The online-time periods follow the order of the
    // calls, as the platform reports them in pairs, not the direction: each
    // one, gained or lost, shown or hidden, is one step.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    // --- analytics hooks ---
    void LogStartBattle();
    void LogMissionPassEvent(const std::string& stage, int value);
    void LogMoneyChange(int money, const std::string& reason);
    void LogItemChange(const std::string& name, const std::string& reason);
    void LogRewardAd(const std::string& id);
    void SentMessage(const std::string& message);
    void AttributionEvent(const std::string& id);

    // --- online time ---
    void OnlineTimeLogInit();
    void OnlineTimeLogStart();
    void OnlineTimeLogEnd();
    void UpdataOnlineTime();
    void CheckSendLog();
    void SaveOnlineTime();

    // Unix seconds of the world's clock.
    int64_t NowUnixSeconds() const;
    // False when the address is empty or not one the client may post to.
    bool postingEnabled() const { return postingEnabled_; }

    bool isPause = false;
    bool isFocus = false;
    std::map<std::string, std::string> eventdic;
    std::string url;
    // The last bodies built: one entry, "event" and "onlinedata".
    nlohmann::ordered_json ma = nlohmann::ordered_json::object();
    nlohmann::ordered_json OnlineTimeLogDic = nlohmann::ordered_json::object();
    std::string EventName;
    int EventValue = 0;
    int EventIncome = 0;
    std::string PhoneUid = "null";
    std::string PhoneUid_Field = "adid";
    std::string App_name;
    std::string Phone_Platform = "android";
    std::string Version;
    OnlineTimeLogdata _online_data;
    bool is_init_online_time_log = false;
    float _log_time = 0;

    // Whether posts may go to `address`: https anywhere, plain http only to this machine.
    // False with the reason in `why`.
    static bool AddressAllowed(const std::string& address, std::string& why);

private:
    engine::Routine Post(std::string url);
    engine::Routine PostOnlineTimeLog(std::string url, std::vector<TimeLogPeriod> data);
    // The event record under "event", as sent.
    nlohmann::ordered_json BuildEvent();
    nlohmann::ordered_json BuildOnlineTime(const std::vector<TimeLogPeriod>& data);
    void Track(const char* eventName, const AttributionParams& params);
    void ReadAddress();

    bool postingEnabled_ = false;
    // Periods at the front of the list that an upload in flight carries; they
    // leave the list only when the server has taken them.
    size_t uploadingPeriods_ = 0;
    bool uploadInFlight_ = false;
    static inline engine::Ref<LogServerManager> instance_;
};

}  // namespace reef
