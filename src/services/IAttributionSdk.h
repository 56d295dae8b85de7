#pragma once
// What the game needs of the attribution SDK: track an event by its token,
// alone or with parameter pairs (the latter stays on the device).

#include <string>
#include <utility>
#include <vector>

namespace reef {

using AttributionParams = std::vector<std::pair<std::string, std::string>>;

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void TrackEvent(const std::string& token) = 0;
    virtual void TrackEvent(const std::string& token, const AttributionParams& params) = 0;
};

}  // namespace reef
