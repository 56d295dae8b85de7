#pragma once
// The device's advertising id, asked for the way a phone's platform hands it
// out: asynchronously, answered in the input phase of a later frame. On the
// desktop it is a random id made once per install and kept in the
// persistent-data folder (file "advertising_id"), so it stays the same from
// one run to the next. A world service: world.Service<engine::AdvertisingId>().

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct AdvertisingIdAnswer {
    std::string id;  // empty when none could be had
    bool trackingEnabled = true;
    std::string error;  // empty on success
};

class AdvertisingId : public IFrameSystem {
public:
    static constexpr const char* kFileName = "advertising_id";

    explicit AdvertisingId(World& world);
    ~AdvertisingId() override;
    AdvertisingId(const AdvertisingId&) = delete;
    AdvertisingId& operator=(const AdvertisingId&) = delete;

    // `onAnswer` runs on the main thread in a later frame, never during this call.
    void Request(std::function<void(const AdvertisingIdAnswer&)> onAnswer);

    void RunPhase(World& world) override;

private:
    AdvertisingIdAnswer Answer();

    World& world_;
    std::string id_;  // once made or read, for the rest of the run
    std::vector<std::pair<uint64_t, std::function<void(const AdvertisingIdAnswer&)>>> waiting_;
};

}  // namespace engine
