/*
 * Hands out coin gifts from a pop-up. Opening it and claiming the daily gift both end in the same
 * refresh, which compares the saved gift date with the world clock and shows either the claim
 * button or the received mark. The saved date is the only record of a claim, so a claim must stamp
 * it before the refresh runs. The test gift leaves that date alone and depends on a switch read at
 * each opening and again at each click.
 */
#include "src/ui/ShopPanel.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AudioManager.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/ui/GameSwitches.h"
#include "src/ui/PanelButtons.h"

namespace reef {

namespace {
struct LocalDay {
    int year;
    int dayOfYear;  // 1 on 1 January
};

// Shifts the UTC time by its own offset before cutting it to a day, so the day changes at local
// midnight. For example, 23:30 UTC on 31 December 2023 with an offset of 60 minutes gives year
// 2024, day 1.
LocalDay DayOf(const engine::DateTime& t) {
    using namespace std::chrono;
    const sys_days day = floor<days>(t.utc + minutes(t.offsetMinutes));
    const year_month_day date{day};
    // The distance from 1 January is 0 on that day itself, hence the added 1: 1 March 2024 is 31 +
    // 29 = 60 days later and becomes day 61.
    const sys_days newYear{date.year() / January / 1};
    return {static_cast<int>(date.year()), static_cast<int>((day - newYear).count()) + 1};
}
}  // namespace

void ShopPanel::Reflect(engine::TypeBuilder<ShopPanel>& t) {
    t.Base<UIBase>()
        .Field("btn_Free", &ShopPanel::btn_Free)
        .Field("btn_AdFree", &ShopPanel::btn_AdFree)
        .Field("btn_Close", &ShopPanel::btn_Close)
        .Field("obj_Received", &ShopPanel::obj_Received)
        .Field("obj_MoneyTween", &ShopPanel::obj_MoneyTween)
        .Field("text_Yes", &ShopPanel::text_Yes)
        .Field("text_No", &ShopPanel::text_No);
}

// Within one year, a gift from day 61 still counts on day 61 (61 >= 61) but not on day 62, so the
// next one is due at local midnight, not 24 hours after the claim.
bool ShopPanel::TakenToday(const engine::DateTime& taken, const engine::DateTime& today) {
    const LocalDay a = DayOf(taken);
    const LocalDay b = DayOf(today);
    // Kept as written: a later year counts as taken whatever its day.
    return a.year >= b.year && a.dayOfYear >= b.dayOfYear;
}

void ShopPanel::Awake() {
    UIBase::Awake();
    OnClick(btn_Free.get(), this, &ShopPanel::FreeClick);
    OnClick(btn_AdFree.get(), this, &ShopPanel::AdFreeClick);
    ClosesPanel(btn_Close.get(), this);
}

void ShopPanel::Start() {
    engine::log::Info("daily gift last taken {}", SaveData::Instance().gotDailyFreeGift.ToIso8601());
    for (engine::Text* t : {text_Yes.get(), text_No.get()}) {
        if (t != nullptr) {
            t->gameObject()->SetActive(false);
        }
    }
}

void ShopPanel::OnEnter() {
    UIBase::OnEnter();
    CheckDailyGift();
    if (engine::Button* gift = btn_AdFree.get()) {
        gift->gameObject()->SetActive(TestSwitchOn(world()));
    }
    // Hides the amount left by a test gift from an earlier opening.
    if (engine::Text* granted = obj_MoneyTween.get()) {
        granted->gameObject()->SetActive(false);
    }
}

void ShopPanel::CheckDailyGift() {
    const bool taken = TakenToday(SaveData::Instance().gotDailyFreeGift, world().clock().Now());
    if (engine::Button* free = btn_Free.get()) {
        free->gameObject()->SetActive(!taken);
    }
    if (engine::GameObject* received = obj_Received.get()) {
        received->SetActive(taken);
    }
}

void ShopPanel::FreeClick() {
    SaveData& save = SaveData::Instance();
    // The button may have been shown before the date was stamped, so the click checks again and a
    // repeated click pays nothing.
    if (TakenToday(save.gotDailyFreeGift, world().clock().Now())) {
        return;
    }
    AudioManager::Instance()->PlaySound(AudioType::按钮点击);
    save.gotDailyFreeGift = world().clock().Now();
    save.MarkChanged();
    Port<IMainMenu>(world()).AddMoney(kDailyGift, kCoins);
    CheckDailyGift();
}

void ShopPanel::AdFreeClick() {
    if (!TestSwitchOn(world())) {
        return;
    }
    // The upper argument is 1001, so that a range with an exclusive end can still yield 1000.
    const int amount = world().random().Range(kAdGiftMin, kAdGiftMax + 1);
    if (engine::Text* granted = obj_MoneyTween.get()) {
        granted->SetText("+" + std::to_string(amount));
        granted->gameObject()->SetActive(true);
    }
    Port<IMainMenu>(world()).AddMoney(amount, kCoins);
}

}  // namespace reef
