/*
 * Makes each local SDK on first request and keeps it for later calls. An SDK set beforehand is
 * used instead, because the getters create one only when the slot is empty.
 */
#include "src/services/ServiceSdks.h"

#include "engine/io/Environment.h"
#include "src/services/LocalAttributionSdk.h"
#include "src/services/LocalPublisherSdk.h"
#include "src/services/LocalRewardVideoService.h"

namespace reef {

ServiceSdks::ServiceSdks(engine::World& world) : world_(world) {}

IPublisherSdk& ServiceSdks::publisher() {
    if (!publisher_) {
        publisher_ = std::make_unique<LocalPublisherSdk>(
            queue(), world_.Service<engine::Environment>().paths.persistentData);
    }
    return *publisher_;
}

IAttributionSdk& ServiceSdks::attribution() {
    if (!attribution_) {
        attribution_ =
            std::make_unique<LocalAttributionSdk>(world_.Service<engine::Environment>().paths.persistentData);
    }
    return *attribution_;
}

IRewardVideoService& ServiceSdks::rewardVideo() {
    if (!rewardVideo_) {
        // Shares the world's queue with the publisher, so callbacks from both are ordered
        // together.
        rewardVideo_ = std::make_unique<LocalRewardVideoService>(world_, queue());
    }
    return *rewardVideo_;
}

}  // namespace reef
