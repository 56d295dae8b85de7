#include "src/services/tamiroADManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "src/core/EventCenter.h"
#include "src/data/DataManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/services/ServiceSdks.h"
#include "src/services/tamiroLogManager.h"

namespace reef {

tamiroADManager* tamiroADManager::Instance() {
    return instance_.get();
}

IPublisherSdk& tamiroADManager::sdk() {
    return world().Service<ServiceSdks>().publisher();
}
IRewardVideoService& tamiroADManager::mediation() {
    return world().Service<ServiceSdks>().rewardVideo();
}

void tamiroADManager::Awake() {
    instance_ = engine::Ref<tamiroADManager>(this);
}

void tamiroADManager::OnDestroy() {
    if (instance_.get() == this) {
        instance_ = {};
    }
    // The SDK outlives this component: it must not call back into it.
    if (auto* sdks = world().FindService<ServiceSdks>()) {
        if (IRewardVideoService* ads = sdks->rewardVideoIfMade()) {
            ads->SetAdListener({});
            ads->CancelLoad();
        }
        if (IPublisherSdk* publisher = sdks->publisherIfMade()) {
            publisher->SetInitFinishedCallback({});
            publisher->SetPrivacyCallback({});
        }
    }
}

void tamiroADManager::Start() {
    const auto& settings = world().Service<engine::Environment>().settings;
    // Exact text: tools and people search the log for it.
    engine::log::Info("tamiro开始初始化");
    // The key is a deployment secret: a setting, never logged.
    appID = settings.GetString("publisher.appKey");
    PublisherSdkConfig config;
    config.appId = appID;
    config.appName = settings.GetString("publisher.appName", "reefhunt");
    config.companyName = settings.GetString("publisher.companyName");
    config.companyAddress = settings.GetString("publisher.companyAddress");
    config.privacyDate1 = "2008-01-01";
    config.privacyDate2 = "2008-01-02";
    config.channel = settings.GetString("publisher.channel");
    config.debug = false;
    config.loginMode = 2;
    config.defaultLogo = false;
    config.nicknameSystem = false;
    // Exact text: tools and people search the log for it.
    engine::log::Info("tamiro配置初始化参数");
    sdk().Init(config);
    // Exact text: tools and people search the log for it.
    sdk().SetPrivacyCallback([] { engine::log::Info("onUserAgree"); });
    // Exact text: tools and people search the log for it.
    engine::log::Info("tamiro调用初始化");
    sdk().SetInitFinishedCallback([this] {
        // Exact text: tools and people search the log for it.
        engine::log::Info("tamiro初始化完成");
        onloadend();
    });
    loaddelegate();
    sdk().StartPerformanceMonitor();
}

void tamiroADManager::loaddelegate() {
    RewardVideoAdListener listener;
    listener.onShow = [this] { onRewardedAdShow(); };
    listener.onClick = [this] { Android_onRewardClick(); };
    listener.onClosed = [this] { onRewardedAdClosed(); };
    listener.onVideoComplete = [this] { Android_onVideoComplete(); };
    listener.onVideoError = [this] { onVideoError(); };
    listener.onRewardVerify = [this](bool verify, int amount, const std::string& rewardName) {
        onRewardVerify(verify, amount, rewardName);
    };
    listener.onSkippedVideo = [this] { Android_onSkippedVideo(); };
    mediation().SetAdListener(std::move(listener));
}

void tamiroADManager::onloadend() {
    // Exact text: tools and people search the log for it.
    engine::log::Error("初始化回调事件");
    setplayerid();
    reloadRewardedAD();
}

void tamiroADManager::setplayerid() {
    SaveData& save = SaveData::Instance();
    if (!save.userid.empty()) {
        sdk().SetUserUniqueId(save.userid);
        save.userid = "";
        save.MarkChanged();
    }
}

void tamiroADManager::reloadRewardedAD() {
    // Exact text: tools and people search the log for it.
    engine::log::Info("加载广告");
    if (retry_) {
        StopCoroutine(retry_);
        retry_ = {};
    }
    retryPending_ = false;
    RewardVideoLoadCallbacks callbacks;
    callbacks.onError = [this](int code, const std::string& message) {
        isLoadingAd = false;
        // Exact text: tools and people search the log for it.
        PrintD("OnRewardVideoAdError-- code : " + std::to_string(code) + "--message : " + message);
        tamiroLogManager::Send(
            tamiro_game_send(Port<IGameManagerLink>(world()).nowtype(), std::to_string(code), "失败"));
        ScheduleRetry();
    };
    callbacks.onLoaded = [this](std::shared_ptr<IRewardVideoAd> ad) {
        isLoadingAd = false;
        retryDelay_ = 0;
        // Exact text: tools and people search the log for it.
        PrintD("OnRewardVideoAdLoad");
        _mediationRewardVideoAd = std::move(ad);
        tamiroLogManager::Send(tamiro_game_send(Port<IGameManagerLink>(world()).nowtype(), "2000", "成功"));
    };
    callbacks.onCached = [this](std::shared_ptr<IRewardVideoAd> ad) {
        isLoadingAd = false;
        // Exact text: tools and people search the log for it.
        PrintD("OnRewardVideoAdCached");
        _mediationRewardVideoAd = std::move(ad);
    };
    RewardVideoRequest request;
    request.positionId =
        world().Service<engine::Environment>().settings.GetString("publisher.rewardedPositionId");
    request.userId = sdk().UserUniqueId();
    request.adCount = 1;
    mediation().LoadRewardVideo(request, std::move(callbacks));
    isLoadingAd = true;
    tamiroLogManager::Send(tamiro_game_request(Port<IGameManagerLink>(world()).nowtype()));
}

void tamiroADManager::ScheduleRetry() {
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2, kMaxRetrySeconds);
    retryPending_ = true;
    engine::log::Warning("rewarded video: load failed; trying again in {} s", retryDelay_);
    retry_ = StartCoroutine(RetryLoad(retryDelay_));
}

engine::Routine tamiroADManager::RetryLoad(double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    retry_ = {};
    // An ad that arrived or a load begun meanwhile makes the retry moot.
    if (!isLoadingAd && !_mediationRewardVideoAd) {
        reloadRewardedAD();
    }
}

void tamiroADManager::ShowRewardedAd() {
    const adtype type = Port<IGameManagerLink>(world()).nowtype();
    tamiroLogManager::Send(tamiro_game_button_click(type));
    isGetReward = true;
    if (isLoadingAd) {
        // Exact text: tools and people search the log for it.
        sdk().Log(SdkLogLevel::Error, "广告加载中");
        Tip(kTipNotReady);
        return;
    }
    if (!_mediationRewardVideoAd) {
        // Exact text: tools and people search the log for it.
        sdk().Log(SdkLogLevel::Error, "广告未加载");
        Tip(kTipNotReady);
        return;
    }
    tamiroLogManager::Send(tamiro_game_show(type));
    watchedToEnd = false;
    videoFailed_ = false;
    // A copy: an SDK that closes the ad inside Show releases the member.
    auto ad = _mediationRewardVideoAd;
    ad->Show();
    adisload = false;
}

void tamiroADManager::PrintD(const std::string& msg) {
    sdk().Log(SdkLogLevel::Debug, msg);
}

void tamiroADManager::ReleaseAdObject() {
    // Exact text: tools and people search the log for it.
    PrintD(std::string("adcloseed") + (adisload ? "True" : "False"));
    // Exact text: tools and people search the log for it.
    engine::log::Info("释放广告对象并重新加载广告");
    if (!adisload) {
        _mediationRewardVideoAd.reset();
        _mediationFullScreenVideoAd.reset();
        reloadRewardedAD();
        adisload = true;
    }
}

void tamiroADManager::onRewardedAdShow() {
    // Exact text: tools and people search the log for it.
    PrintD("onRewardedAdShow");
}

void tamiroADManager::Android_onRewardClick() {
    // Exact text: tools and people search the log for it.
    PrintD("onRewardClick");
}

void tamiroADManager::Android_onVideoComplete() {
    // Exact text: tools and people search the log for it.
    PrintD("onVideoComplete");
    watchedToEnd = true;
    ReleaseAdObject();
    tamiroLogManager::Send(tamiro_game_show_end(Port<IGameManagerLink>(world()).nowtype(), "成功"));
}

void tamiroADManager::Android_onSkippedVideo() {
    // Exact text: tools and people search the log for it.
    PrintD("onSkippedVideo");
    ReleaseAdObject();
    tamiroLogManager::Send(tamiro_game_show_end(Port<IGameManagerLink>(world()).nowtype(), "跳过"));
}

void tamiroADManager::onVideoError() {
    // Exact text: tools and people search the log for it.
    PrintD("onVideoError");
    videoFailed_ = true;
    ReleaseAdObject();
}

void tamiroADManager::onRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) {
    // Exact text: tools and people search the log for it.
    PrintD(std::string("onFullVideoAdShow : rewardVerify = ") + (rewardVerify ? "True" : "False") +
           "--rewardAmount = " + std::to_string(rewardAmount) + "--rewardName = " + rewardName);
    ReleaseAdObject();
}

void tamiroADManager::onRewardedAdClosed() {
    // Exact text: tools and people search the log for it.
    PrintD("onRewardedAdClosed");
    ReleaseAdObject();
    // Paying on every close paid for skipped and broken showings too.
    if (!watchedToEnd) {
        engine::log::Info("rewarded video: closed before its end ({}); no reward",
                          videoFailed_ ? "it failed to play" : "skipped");
        Tip(videoFailed_ ? kTipFailed : kTipNotWatched);
        return;
    }
    watchedToEnd = false;
    Port<IGameManagerLink>(world()).RewardADCallbake();
}

void tamiroADManager::Tip(const char* textId) {
    EventCenter::Broadcast(EventTypeEnum::ShowTips, DataManager::Instance()->GetLocalText(textId));
}

}  // namespace reef
