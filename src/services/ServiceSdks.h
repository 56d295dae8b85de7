#pragma once
// The world's outside SDKs (publisher, attribution, rewarded-video mediation),
// as one world service: this build's local stand-ins unless a test or a
// platform layer puts others in their place before the managers start.

#include <memory>

#include "engine/core/World.h"
#include "src/services/IAttributionSdk.h"
#include "src/services/IPublisherSdk.h"
#include "src/services/IRewardVideoService.h"
#include "src/services/MainThreadQueue.h"

namespace reef {

class ServiceSdks {
public:
    explicit ServiceSdks(engine::World& world);

    IPublisherSdk& publisher();
    IAttributionSdk& attribution();
    IRewardVideoService& rewardVideo();

    // Null when nothing asked for it yet (teardown must not make one).
    IPublisherSdk* publisherIfMade() { return publisher_.get(); }
    IRewardVideoService* rewardVideoIfMade() { return rewardVideo_.get(); }

    void SetPublisher(std::unique_ptr<IPublisherSdk> sdk) { publisher_ = std::move(sdk); }
    void SetAttribution(std::unique_ptr<IAttributionSdk> sdk) { attribution_ = std::move(sdk); }
    void SetRewardVideo(std::unique_ptr<IRewardVideoService> sdk) { rewardVideo_ = std::move(sdk); }

    // The stand-ins' callbacks go through it.
    MainThreadQueue& queue() { return world_.Service<MainThreadQueue>(); }

private:
    engine::World& world_;
    std::unique_ptr<IPublisherSdk> publisher_;
    std::unique_ptr<IAttributionSdk> attribution_;
    std::unique_ptr<IRewardVideoService> rewardVideo_;
};

}  // namespace reef
