#pragma once
// Keeps one rewarded video loaded through the publisher's mediation, shows it
// on request, reports each step as a publisher event and, when the ad closes,
// has the game manager grant the pending reward; then loads the next one.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "src/services/IPublisherSdk.h"
#include "src/services/IRewardVideoService.h"

namespace reef {

class tamiroADManager : public engine::Component {
public:
    // A failed load is tried again after kFirstRetrySeconds, the wait doubling
    // up to kMaxRetrySeconds (real seconds) until a load succeeds.
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kMaxRetrySeconds = 300;

    static tamiroADManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowRewardedAd();
    void LoadRewardedAD() { reloadRewardedAD(); }
    void reloadRewardedAD();
    void ReleaseAdObject();
    void setplayerid();
    void onloadend();
    void loaddelegate();
    void PrintD(const std::string& msg);

    // The ad callbacks.
    void onRewardedAdShow();
    void Android_onRewardClick();
    void onRewardedAdClosed();
    void Android_onVideoComplete();
    void onVideoError();
    void onRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName);
    void Android_onSkippedVideo();

    // Real seconds before the next retry of a failed load, 0 when none is due.
    double retryDelay() const { return retryPending_ ? retryDelay_ : 0; }

    bool uselog = false;
    std::string appID;
    bool isGetReward = false;
    bool isLoadingAd = false;
    std::shared_ptr<IRewardVideoAd> _mediationRewardVideoAd;
    std::shared_ptr<IRewardVideoAd> _mediationFullScreenVideoAd;
    bool adisload = true;
    // The ad being shown was played to its end: only then does its close pay.
    bool watchedToEnd = false;

    // Text ids of the tips that say why an ad paid nothing.
    static constexpr const char* kTipNotReady = "1060";
    static constexpr const char* kTipNotWatched = "1061";
    static constexpr const char* kTipFailed = "1062";

private:
    IPublisherSdk& sdk();
    IRewardVideoService& mediation();
    void ScheduleRetry();
    engine::Routine RetryLoad(double seconds);
    // Tells the player, through the tips, why an ad paid nothing.
    void Tip(const char* textId);

    // The ad being shown broke off with a video error.
    bool videoFailed_ = false;
    double retryDelay_ = 0;
    bool retryPending_ = false;
    engine::RoutineHandle retry_;
    static inline engine::Ref<tamiroADManager> instance_;
};

}  // namespace reef
