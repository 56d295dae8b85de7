#pragma once
// What the services need of the game manager: the placement of the pending
// rewarded-ad request, the hand-back of a closed ad, and the battle's start
// time and stage. The game manager installs itself in the world's Ports;
// while none is live the defaults answer (no stage, no request) and a
// stand-in keeps the battle start time.

#include <cstdint>

#include "src/core/adtype.h"

namespace reef {

class IGameManagerLink {
public:
    static constexpr const char* kPortName = "IGameManagerLink";
    virtual ~IGameManagerLink() = default;

    // The ad closed: grant the pending reward and count the ad for the weapon unlocks.
    virtual void RewardADCallbake() {}
    // The placement of the pending request (体力获取 until the first one).
    virtual adtype nowtype() const { return adtype::体力获取; }

    virtual int CurrentStageId() const { return 0; }
    // Unix seconds at which the current battle started.
    virtual int64_t ClickPlayTime() const { return 0; }
    virtual void SetClickPlayTime(int64_t /*unixSeconds*/) {}
};

}  // namespace reef
