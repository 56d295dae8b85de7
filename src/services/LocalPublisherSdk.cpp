/*
 * Plays the publisher SDK locally: Init queues a delayed FinishInit, which sets initialised_ and
 * then runs the privacy and init-finished callbacks, while custom events become records in file_.
 * Queued work holds a copy of alive_, which the destructor sets to false, so it does nothing once
 * the object is gone. The privacy callback must be set before start-up finishes; the init-finished
 * one is still delivered when set later.
 */
#include "src/services/LocalPublisherSdk.h"

#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/InstallId.h"

namespace reef {

namespace {

// Accepts the form NewDeviceId makes, 32 lowercase hex digits; uppercase is refused.
bool LooksLikeDeviceId(const std::string& text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device device;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Eight digits plus the terminator fill the buffer. Zero padding keeps the four parts at
        // 32 characters: 255 gives "000000ff", not "ff".
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        out << part;
    }
    return out.str();
}

}  // namespace

// dataFolder_ is declared before file_, so it copies the path before file_ takes it by move;
// swapping the two members would leave it a moved-from path.
LocalPublisherSdk::LocalPublisherSdk(MainThreadQueue& queue, std::filesystem::path dataFolder)
    : queue_(queue), dataFolder_(dataFolder), file_(std::move(dataFolder)) {}

void LocalPublisherSdk::Init(const PublisherSdkConfig& config) {
    if (initStarted_) {
        engine::log::Warning("publisher SDK: Init called again; the first start-up stands");
        return;
    }
    initStarted_ = true;
    // The application key stays out of the log and the file; only whether one is set.
    engine::log::Info("publisher SDK: starting for \"{}\" (application key {}, channel \"{}\")",
                      config.appName, config.appId.empty() ? "missing" : "set", config.channel);
    queue_.Post(kInitSeconds, [this, alive = alive_] {
        if (*alive) {
            FinishInit();
        }
    });
}

void LocalPublisherSdk::SetPrivacyCallback(std::function<void()> onUserAgree) {
    onUserAgree_ = std::move(onUserAgree);
}

void LocalPublisherSdk::SetInitFinishedCallback(std::function<void()> onInitFinished) {
    onInitFinished_ = std::move(onInitFinished);
    if (initialised_) {
        // Goes through the queue instead of being called inside the setter. The member is read
        // when the task runs, so a callback set in between replaces this one.
        queue_.Post(0, [this, alive = alive_] {
            if (*alive && onInitFinished_) {
                onInitFinished_();
            }
        });
    }
}

void LocalPublisherSdk::FinishInit() {
    initialised_ = true;
    // This build shows no privacy dialog of its own: the player has agreed by starting it.
    if (onUserAgree_) {
        onUserAgree_();
    }
    if (onInitFinished_) {
        onInitFinished_();
    }
}

std::string LocalPublisherSdk::DeviceId() {
    if (deviceId_.empty()) {
        deviceId_ = engine::KeptInstallId(dataFolder_, kDeviceIdFile,
                                          {"device id", "32 hex digits", LooksLikeDeviceId, NewDeviceId});
    }
    return deviceId_;
}

void LocalPublisherSdk::OnCustomEvent(const std::string& label, const std::string& json) {
    nlohmann::ordered_json record;
    record["sdk"] = "publisher";
    record["label"] = label;
    // With exceptions off, bad JSON gives a discarded value: {"n":1} is stored as a nested object,
    // while n=1 is stored as a string.
    auto params = nlohmann::ordered_json::parse(json, nullptr, false);
    if (params.is_discarded()) {
        engine::log::Warning("publisher SDK: event {} has parameters that are not JSON; kept as text", label);
        record["params"] = json;
    } else {
        record["params"] = std::move(params);
    }
    file_.Append(record);
}

void LocalPublisherSdk::Log(SdkLogLevel level, const std::string& message) {
    if (level == SdkLogLevel::Error) {
        engine::log::Error("{}", message);
    } else {
        engine::log::Info("{}", message);
    }
}

}  // namespace reef
