#pragma once
// The publisher SDK as this build has it: events go to analytics.jsonl and the
// log, the device id is made once and kept in the data folder, and start-up
// finishes a moment after Init on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "src/services/AnalyticsFile.h"
#include "src/services/IPublisherSdk.h"
#include "src/services/MainThreadQueue.h"

namespace reef {

class LocalPublisherSdk : public IPublisherSdk {
public:
    static constexpr const char* kDeviceIdFile = "device_id";
    // Seconds of real time from Init to the init-finished callback.
    static constexpr double kInitSeconds = 0.1;

    LocalPublisherSdk(MainThreadQueue& queue, std::filesystem::path dataFolder);
    ~LocalPublisherSdk() override { *alive_ = false; }
    LocalPublisherSdk(const LocalPublisherSdk&) = delete;
    LocalPublisherSdk& operator=(const LocalPublisherSdk&) = delete;

    void Init(const PublisherSdkConfig& config) override;
    void SetPrivacyCallback(std::function<void()> onUserAgree) override;
    void SetInitFinishedCallback(std::function<void()> onInitFinished) override;
    void StartPerformanceMonitor() override {}

    std::string DeviceId() override;
    void SetUserUniqueId(const std::string& id) override { userUniqueId_ = id; }
    std::string UserUniqueId() const override { return userUniqueId_; }

    void OnCustomEvent(const std::string& label, const std::string& json) override;
    void Log(SdkLogLevel level, const std::string& message) override;

    bool initialised() const { return initialised_; }

private:
    void FinishInit();

    MainThreadQueue& queue_;
    std::filesystem::path dataFolder_;
    AnalyticsFile file_;
    std::function<void()> onUserAgree_;
    std::function<void()> onInitFinished_;
    std::string deviceId_;
    std::string userUniqueId_;
    bool initStarted_ = false;
    bool initialised_ = false;
    // Queued callbacks check this: the queue may outlive this SDK.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace reef
