#pragma once
// The rewarded-video mediation as this build has it. A load takes a moment;
// a shown ad plays for its length and completes by itself, unless a card in
// the window presents it. Settings reach every path:
//   ads.loadSeconds (1), ads.length (5), ads.failLoad (false), ads.failCode (40000),
//   ads.skip (false: true skips halfway), ads.videoError (false).

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "src/services/IRewardVideoService.h"
#include "src/services/MainThreadQueue.h"

namespace reef {

enum class AdCardOutcome { WatchedToEnd, Skipped, Clicked };

// A full-screen "sponsored" card that shows an ad in the window (the menu
// brings one). It reports Clicked any number of times, then WatchedToEnd or
// Skipped once, when the player closes it.
class IRewardAdPresenter {
public:
    virtual ~IRewardAdPresenter() = default;
    virtual void Present(double lengthSeconds, std::function<void(AdCardOutcome)> report) = 0;
};

class LocalRewardVideoService : public IRewardVideoService {
public:
    LocalRewardVideoService(engine::World& world, MainThreadQueue& queue);
    ~LocalRewardVideoService() override;

    void SetAdListener(RewardVideoAdListener listener) override { listener_ = std::move(listener); }
    void LoadRewardVideo(const RewardVideoRequest& request, RewardVideoLoadCallbacks callbacks) override;
    void CancelLoad() override {
        ++loadGeneration_;
        load_ = {};
    }

    // Not owned; null (the default, and always when headless) plays ads by themselves.
    void SetPresenter(IRewardAdPresenter* presenter) { presenter_ = presenter; }

    int loadsStarted() const { return loadsStarted_; }

private:
    class Ad;
    void ShowAd(const std::shared_ptr<bool>& shown);
    void Report(AdCardOutcome outcome, const std::shared_ptr<bool>& finished);
    void Deliver(double seconds, std::function<void(RewardVideoAdListener&)> call);

    engine::World& world_;
    MainThreadQueue& queue_;
    RewardVideoAdListener listener_;
    RewardVideoLoadCallbacks load_;
    IRewardAdPresenter* presenter_ = nullptr;
    int loadsStarted_ = 0;
    uint64_t loadGeneration_ = 0;
    // Queued callbacks check this before touching the service.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace reef
