/*
 * Offers a refill of one special bullet in return for a rewarded ad. The opener stores the slot in
 * a static member and then pushes the panel; entering, playing the ad and granting the bullets all
 * read that same slot. The slot indexes four parallel lists, three filled through reflection and
 * one built on waking, so their order must agree. A finished ad leads to the grant, then the panel
 * closes, then the report is sent.
 */
#include "src/ui/ShowArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData2.h"
#include "src/services/LogServerManager.h"
#include "src/services/tamiroEvents.h"
#include "src/services/tamiroLogManager.h"
#include "src/ui/BindClick.h"
#include "src/ui/UIManager.h"

namespace reef {

void ShowArrow::Reflect(engine::TypeBuilder<ShowArrow>& type) {
    type.Base<UIBase>()
        .Field("adbut", &ShowArrow::adbut)
        .Field("close", &ShowArrow::close)
        .Field("bg", &ShowArrow::bg)
        .Field("arrowImage", &ShowArrow::arrowImage)
        .Field("arrowname", &ShowArrow::arrowname)
        .Field("talkname", &ShowArrow::talkname)
        .Field("SpriteList", &ShowArrow::SpriteList)
        .Field("NameIdList", &ShowArrow::NameIdList)
        .Field("TalkIdList", &ShowArrow::TalkIdList);
}

void ShowArrow::Open(int slot) {
    // Must come before the push, because entering the panel picks its picture and texts by this
    // slot.
    id = slot;
    UIManager::Instance()->PushPanel(UIPanelType::ShowArrow);
}

void ShowArrow::Awake() {
    UIBase::Awake();
    BindClick(adbut.get(), this, &ShowArrow::adplay);
    BindClick(close.get(), this, &ShowArrow::closethis);
    // The order is the slot order: slot 0 plays the first placement, slot 2 the third. A new slot
    // needs an entry here as well as in the three reflected lists.
    typelist = {adtype::解锁物品1, adtype::解锁物品2, adtype::解锁物品3};
}

template <typename T>
const T* ShowArrow::Entry(const std::vector<T>& list, const char* listName) {
    // The sign is tested before the cast, since a negative slot would turn into a huge unsigned
    // index. With three entries, slots 0 to 2 pass; 3 or -1 is logged and gives null, which
    // callers must handle.
    if (id >= 0 && static_cast<size_t>(id) < list.size()) {
        return &list[static_cast<size_t>(id)];
    }
    engine::log::Error("ShowArrow '{}': {} has no entry for special bullet slot {} ({} entries)", path(),
                       listName, id, list.size());
    return nullptr;
}

void ShowArrow::OnEnter() {
    UIBase::OnEnter();
    // Each part is looked up on its own, so a short list or an unset widget leaves that part as it
    // was and the others are still filled.
    if (const std::string* sprite = Entry(SpriteList, "SpriteList");
        sprite != nullptr && arrowImage.alive()) {
        arrowImage->sprite = *sprite;
    }
    DataManager* data = DataManager::Instance();
    if (const std::string* name = Entry(NameIdList, "NameIdList"); name != nullptr && arrowname.alive()) {
        arrowname->SetText(data->GetLocalText(*name));
    }
    if (const std::string* talk = Entry(TalkIdList, "TalkIdList"); talk != nullptr && talkname.alive()) {
        talkname->SetText(data->GetLocalText(*talk));
    }
    if (const adtype* type = Entry(typelist, "typelist")) {
        tamiroLogManager::Send(tamiro_game_button_show(*type));
    }
}

void ShowArrow::adplay() {
    // Without a placement for the slot no ad is started, and so nothing is granted.
    const adtype* type = Entry(typelist, "typelist");
    if (type == nullptr) {
        return;
    }
    // The ad outlives this call, so the callback holds a Ref rather than a bare pointer; if the
    // panel is gone when it runs, it does nothing.
    GameManager::Instance()->ShowRewardAD(
        [self = engine::Ref<ShowArrow>(this)] {
            if (ShowArrow* panel = self.get()) {
                panel->adcallbake();
            }
        },
        *type);
}

// Runs from the ad's callback. The slot is static, so it can still be read for the report after
// the panel has been closed.
void ShowArrow::adcallbake() {
    // The stock displays of the stage screen and the battle screen listen to the change.
    SaveData2::Instance().addbullet(id, kRefill);
    closethis();
    if (LogServerManager* logs = LogServerManager::Instance()) {
        // The log server's reports group rewarded ads by this text.
        logs->LogRewardAd("获取特殊子弹:" + std::to_string(id));
    }
}

void ShowArrow::closethis() {
    UIManager::Instance()->PopPanel(gameObject()->name());
}

}  // namespace reef
