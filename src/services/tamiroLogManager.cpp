/*
 * Keeps the latest analytics record of each event type and passes label and JSON text to the
 * publisher SDK. A record is stored first and then sent by its type, so the stored copy stays
 * available for sending again. On waking, the manager registers itself as the instance and sends
 * the opening record.
 */
#include "src/services/tamiroLogManager.h"

#include "engine/core/Log.h"
#include "src/services/AnalyticsFile.h"
#include "src/services/ServiceSdks.h"

namespace reef {

tamiroLogManager* tamiroLogManager::Instance() {
    return instance_.get();
}

// Built on the first call and kept for the life of the program, so references to its rows stay
// valid. A row lists slot number, position type, then position.
const std::map<adtype, adtype_data>& tamiroLogManager::adtypelist() {
    static const std::map<adtype, adtype_data> table = {
        {adtype::复活, {2, "复活", "局内复活"}},
        {adtype::通关多倍奖励, {3, "多倍奖励", "三倍关卡奖励"}},
        {adtype::放置多倍奖励, {4, "多倍奖励", "三倍放置收益"}},
        {adtype::体力获取, {5, "体力获取", "体力获取"}},
        {adtype::解锁物品1, {6, "解锁物品", "免费获取特殊子弹1"}},
        {adtype::解锁物品2, {7, "解锁物品", "免费获取特殊子弹2"}},
        {adtype::解锁物品3, {8, "解锁物品", "免费获取特殊子弹3"}},
        {adtype::转盘抽奖, {9, "转盘抽奖", "看广告转转盘"}},
    };
    return table;
}

IPublisherSdk& tamiroLogManager::sdk() {
    return world().Service<ServiceSdks>().publisher();
}

void tamiroLogManager::Awake() {
    // The device id is an identifier: the line stays, its value does not.
    // Exact text: tools and people search the log for it.
    engine::log::Info("用户DID：{}", HiddenId(sdk().DeviceId()));
    instance_ = engine::Ref<tamiroLogManager>(this);
    eventlist_.clear();
    OnEventV3(tamiro_game_init(0, "打开app", ""));
    adtypelist();
}

// Clears the instance only if it is still this one, so an older manager going away does not
// unregister its successor.
void tamiroLogManager::OnDestroy() {
    if (instance_.get() == this) {
        instance_ = {};
    }
}

// A record of the same type is replaced; t must not be null.
void tamiroLogManager::addevent(std::shared_ptr<tamiro_event> t) {
    const eventtype type = t->type;
    eventlist_[type] = std::move(t);
}

void tamiroLogManager::OnEventV3(eventtype clas) {
    auto it = eventlist_.find(clas);
    if (it == eventlist_.end() || !it->second) {
        engine::log::Error("analytics: no {} record stored to send", EventTypeName(clas));
        return;
    }
    const std::string label = it->second->name;
    // ToJson is virtual, so the derived record's fields are included although the list holds base
    // pointers.
    const std::string json = it->second->ToJson().dump();
    // Exact text: tools and people search the log for it.
    engine::log::Info("埋点上报: {}  {}", label, json);
    sdk().OnCustomEvent(label, json);
}

}  // namespace reef
