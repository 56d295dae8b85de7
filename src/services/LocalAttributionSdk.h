#pragma once
// The attribution SDK as this build has it: each tracked token becomes a line
// of analytics.jsonl; the log says only that an event was tracked.

#include "src/services/AnalyticsFile.h"
#include "src/services/IAttributionSdk.h"

namespace reef {

class LocalAttributionSdk : public IAttributionSdk {
public:
    explicit LocalAttributionSdk(std::filesystem::path dataFolder) : file_(std::move(dataFolder)) {}

    void TrackEvent(const std::string& token) override;
    // Recorded with "sent": false: events with parameters stay on the device.
    void TrackEvent(const std::string& token, const AttributionParams& params) override;

private:
    AnalyticsFile file_;
};

}  // namespace reef
