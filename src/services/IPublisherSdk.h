#pragma once
// What the game needs of the publisher's SDK: start-up with its callbacks, a
// device id, the user unique id, custom analytics events and a debug logger.

#include <functional>
#include <string>

namespace reef {

// The SDK's start-up configuration. The application key is a secret of the
// deployment: implementations never log or store it.
struct PublisherSdkConfig {
    std::string appId;
    std::string appName;
    std::string companyName;
    std::string companyAddress;
    std::string privacyDate1;  // "2008-01-01"
    std::string privacyDate2;  // "2008-01-02"
    std::string channel;
    bool debug = false;
    int loginMode = 2;
    bool defaultLogo = false;
    bool nicknameSystem = false;
};

enum class SdkLogLevel { Debug, Error };

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    virtual void Init(const PublisherSdkConfig& config) = 0;
    // Called on the main thread when the user agrees to the privacy policy.
    virtual void SetPrivacyCallback(std::function<void()> onUserAgree) = 0;
    // Called on the main thread once the SDK is ready (a moment after Init).
    virtual void SetInitFinishedCallback(std::function<void()> onInitFinished) = 0;
    virtual void StartPerformanceMonitor() = 0;

    virtual std::string DeviceId() = 0;
    virtual void SetUserUniqueId(const std::string& id) = 0;
    virtual std::string UserUniqueId() const = 0;

    // One analytics event: its label and its parameters as a JSON text.
    virtual void OnCustomEvent(const std::string& label, const std::string& json) = 0;
    virtual void Log(SdkLogLevel level, const std::string& message) = 0;
};

}  // namespace reef
