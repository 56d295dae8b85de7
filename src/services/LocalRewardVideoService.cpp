/*
 * Simulates rewarded-video ads from settings. LoadRewardVideo waits, then answers with an error or
 * an Ad; Ad::Show leads to ShowAd, where a presenter or a timer supplies the outcome, and Report
 * turns that into listener callbacks. These callbacks run from the main-thread queue, and
 * loadGeneration_ silences a load that was replaced. Queued work and ads share alive_, which the
 * destructor clears, so neither touches a destroyed service.
 */
#include "src/services/LocalRewardVideoService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"

namespace reef {

class LocalRewardVideoService::Ad : public IRewardVideoAd {
public:
    explicit Ad(LocalRewardVideoService& service) : service_(service), alive_(service.alive_) {}
    void Show() override {
        // The holder may keep an ad longer than the service lives, so alive_ is checked before
        // service_ is used.
        if (!*alive_) {
            return;
        }
        if (*shown_) {
            engine::log::Warning("rewarded video: this ad was shown already; load another");
            return;
        }
        *shown_ = true;
        service_.ShowAd(shown_);
    }

private:
    LocalRewardVideoService& service_;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
};

LocalRewardVideoService::LocalRewardVideoService(engine::World& world, MainThreadQueue& queue)
    : world_(world), queue_(queue) {}

LocalRewardVideoService::~LocalRewardVideoService() {
    *alive_ = false;
}

void LocalRewardVideoService::LoadRewardVideo(const RewardVideoRequest& /*request*/,
                                              RewardVideoLoadCallbacks callbacks) {
    load_ = std::move(callbacks);
    ++loadsStarted_;
    // Every load takes a new number: if load 2 starts while load 1 waits, load 1 finds 1 against 2
    // and stays silent, since load_ now holds load 2's callbacks.
    const uint64_t generation = ++loadGeneration_;
    const auto& settings = world_.Service<engine::Environment>().settings;
    const double seconds = std::max(0.0, settings.GetDouble("ads.loadSeconds", 1.0));
    const bool fail = settings.GetBool("ads.failLoad", false);
    const int code = settings.GetInt("ads.failCode", 40000);
    auto alive = alive_;
    queue_.Post(seconds, [this, alive, generation, fail, code] {
        // Only the latest load answers.
        if (!*alive || generation != loadGeneration_) {
            return;
        }
        if (fail) {
            if (load_.onError) {
                load_.onError(code, "no ad to fill the request");
            }
            return;
        }
        auto ad = std::make_shared<Ad>(*this);
        if (load_.onLoaded) {
            load_.onLoaded(ad);
        }
        // Cached follows loaded once the video is on the device.
        queue_.Post(0, [this, alive, generation, ad] {
            if (*alive && generation == loadGeneration_ && load_.onCached) {
                load_.onCached(ad);
            }
        });
    });
}

void LocalRewardVideoService::Deliver(double seconds, std::function<void(RewardVideoAdListener&)> call) {
    auto alive = alive_;
    queue_.Post(seconds, [this, alive, call = std::move(call)] {
        if (*alive) {
            // listener_ is read when the call runs, so a listener replaced after queueing receives
            // it.
            call(listener_);
        }
    });
}

void LocalRewardVideoService::ShowAd(const std::shared_ptr<bool>& /*shown*/) {
    const auto& env = world_.Service<engine::Environment>();
    const double length = std::max(0.0, env.settings.GetDouble("ads.length", 5.0));
    Deliver(0, [](RewardVideoAdListener& l) {
        if (l.onShow) {
            l.onShow();
        }
    });
    if (env.settings.GetBool("ads.videoError", false)) {
        // One task carries both, so the close follows the error directly, and no reward callback
        // is sent.
        Deliver(0, [](RewardVideoAdListener& l) {
            if (l.onVideoError) {
                l.onVideoError();
            }
            if (l.onClosed) {
                l.onClosed();
            }
        });
        return;
    }
    if (presenter_ != nullptr && !env.headless) {
        // Shared by all calls the presenter makes for this showing, so outcomes after a skip or a
        // full watch are ignored.
        auto finished = std::make_shared<bool>(false);
        auto alive = alive_;
        presenter_->Present(length, [this, alive, finished](AdCardOutcome outcome) {
            if (*alive) {
                Report(outcome, finished);
            }
        });
        return;
    }
    const bool skip = env.settings.GetBool("ads.skip", false);
    auto finished = std::make_shared<bool>(false);
    auto alive = alive_;
    // A skip is reported at half length: with a length of 5 seconds, Skipped comes at 2.5,
    // otherwise WatchedToEnd at 5.
    queue_.Post(skip ? length / 2 : length, [this, alive, finished, skip] {
        if (*alive) {
            Report(skip ? AdCardOutcome::Skipped : AdCardOutcome::WatchedToEnd, finished);
        }
    });
}

void LocalRewardVideoService::Report(AdCardOutcome outcome, const std::shared_ptr<bool>& finished) {
    if (*finished) {
        return;
    }
    switch (outcome) {
        case AdCardOutcome::Clicked:
            // A click leaves finished false and returns before the close, so the showing can still
            // end as skipped or watched.
            Deliver(0, [](RewardVideoAdListener& l) {
                if (l.onClick) {
                    l.onClick();
                }
            });
            return;
        case AdCardOutcome::Skipped:
            *finished = true;
            // A skip sends no onRewardVerify, so the listener hears of no reward.
            Deliver(0, [](RewardVideoAdListener& l) {
                if (l.onSkippedVideo) {
                    l.onSkippedVideo();
                }
            });
            break;
        case AdCardOutcome::WatchedToEnd:
            *finished = true;
            // Completion and reward share one task, so the listener hears onVideoComplete first
            // and nothing comes between them.
            Deliver(0, [](RewardVideoAdListener& l) {
                if (l.onVideoComplete) {
                    l.onVideoComplete();
                }
                if (l.onRewardVerify) {
                    l.onRewardVerify(true, 1, "reward");
                }
            });
            break;
    }
    // The player closes the ad a frame later.
    queue_.Post(0, [this, alive = alive_] {
        if (*alive) {
            // This second trip through the queue puts the close behind the outcome callback queued
            // above, so a listener learns of the reward before onClosed.
            Deliver(0, [](RewardVideoAdListener& l) {
                if (l.onClosed) {
                    l.onClosed();
                }
            });
        }
    });
}

}  // namespace reef
