#pragma once
// What the game needs of the publisher's rewarded-video mediation: load one
// ad with three result callbacks, show it, and hear how the showing went.
// Every callback arrives on the main thread, from the frame.

#include <functional>
#include <memory>
#include <string>

namespace reef {

class IRewardVideoAd {
public:
    virtual ~IRewardVideoAd() = default;
    virtual void Show() = 0;
};

struct RewardVideoRequest {
    std::string positionId;  // the mediation's rewarded-video position
    std::string userId;      // the SDK's user unique id
    int adCount = 1;
};

struct RewardVideoLoadCallbacks {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(std::shared_ptr<IRewardVideoAd>)> onLoaded;
    std::function<void(std::shared_ptr<IRewardVideoAd>)> onCached;
};

// The class-wide callbacks of a showing ad.
struct RewardVideoAdListener {
    std::function<void()> onShow;
    std::function<void()> onClick;
    std::function<void()> onClosed;
    std::function<void()> onVideoComplete;
    std::function<void()> onVideoError;
    std::function<void(bool rewardVerify, int rewardAmount, const std::string& rewardName)> onRewardVerify;
    std::function<void()> onSkippedVideo;
};

class IRewardVideoService {
public:
    virtual ~IRewardVideoService() = default;
    virtual void SetAdListener(RewardVideoAdListener listener) = 0;
    // Replaces the callbacks of the load in flight, if any.
    virtual void LoadRewardVideo(const RewardVideoRequest& request, RewardVideoLoadCallbacks callbacks) = 0;
    // The load in flight, if any, answers nobody.
    virtual void CancelLoad() = 0;
};

}  // namespace reef
