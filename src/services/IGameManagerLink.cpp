#include "src/services/IGameManagerLink.h"

#include "engine/core/Log.h"
#include "src/services/tamiroADManager.h"

namespace reef {

namespace {
IGameManagerLink* installed = nullptr;
}

GameManagerStandIn& DefaultGameManagerLink() {
    static GameManagerStandIn standIn;
    return standIn;
}

IGameManagerLink& IGameManagerLink::Get() {
    return installed != nullptr ? *installed : DefaultGameManagerLink();
}

void IGameManagerLink::Install(IGameManagerLink* link) {
    installed = link;
}

void GameManagerStandIn::ShowRewardAD(vid vids, adtype type) {
    // The request is stored before the ad manager is asked, so a callback arriving during that
    // call already finds it.
    vids_ = std::move(vids);
    nowtype_ = type;
    if (tamiroADManager* ads = tamiroADManager::Instance()) {
        ads->ShowRewardedAd();
    } else {
        engine::log::Error("no tamiroADManager in the scene: the {} ad cannot be shown", AdTypeName(type));
    }
}

void GameManagerStandIn::RewardADCallbake() {
    engine::log::Info("广告播放完毕");
    if (vids_) {
        vids_();
    }
    // Runs after the reward, so adend sees what the reward changed.
    if (adend) {
        adend();
    }
}

void GameManagerStandIn::Reset() {
    vids_ = nullptr;
    adend = nullptr;
    nowtype_ = adtype::体力获取;
    clickPlayTime_ = 0;
    stageId = 0;
}

}  // namespace reef
