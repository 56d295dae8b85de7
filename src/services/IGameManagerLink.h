#pragma once
// What the services need of the game manager: the pending rewarded-ad
// request (placement, reward) and the battle's start time and stage. The game
// manager implements it and installs itself; until then a plain stand-in serves.

#include <cstdint>

#include "src/services/adtype.h"

namespace reef {

class IGameManagerLink {
public:
    virtual ~IGameManagerLink() = default;

    // Stores the reward and placement, then asks the ad manager to show an ad.
    virtual void ShowRewardAD(vid vids, adtype type) = 0;
    // The ad closed: grant the pending reward and count the ad for the weapon unlocks.
    virtual void RewardADCallbake() = 0;
    // The placement of the pending request (体力获取 until the first one).
    virtual adtype nowtype() const = 0;

    virtual int CurrentStageId() const = 0;
    // Unix seconds at which the current battle started.
    virtual int64_t ClickPlayTime() const = 0;
    virtual void SetClickPlayTime(int64_t unixSeconds) = 0;

    // The installed link, or the stand-in when none is.
    static IGameManagerLink& Get();
    // Not owned; null goes back to the stand-in.
    static void Install(IGameManagerLink* link);
};

// The link used until a game manager installs itself: it keeps the request
// and grants the reward the way the game manager will.
class GameManagerStandIn : public IGameManagerLink {
public:
    void ShowRewardAD(vid vids_, adtype type) override;
    void RewardADCallbake() override;
    adtype nowtype() const override { return nowtype_; }
    int CurrentStageId() const override { return stageId; }
    int64_t ClickPlayTime() const override { return clickPlayTime_; }
    void SetClickPlayTime(int64_t unixSeconds) override { clickPlayTime_ = unixSeconds; }

    // The weapon panel's adend; called after every granted reward.
    vid adend;
    int stageId = 0;
    // Forgets the pending request (a fresh start in tests).
    void Reset();

private:
    vid vids_;
    adtype nowtype_ = adtype::体力获取;
    int64_t clickPlayTime_ = 0;
};

GameManagerStandIn& DefaultGameManagerLink();

}  // namespace reef
