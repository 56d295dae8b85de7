/*
 * Runs the weapon screen: one tab of guns, one of ammunition, a list of entries and a detail area
 * for the selected one. `changetag` sets `nowtag` and calls `loaddata`, which rebuilds
 * `weaponlist` from the table and hands the selection to `renewdata`. Entry presses, purchases and
 * equipping also end in `renewdata`, which redraws from SaveData, where owned and equipped ids
 * live. `nowid` is a position in `weaponlist` and so has meaning only for the tab in `nowtag`. A
 * weapon granted for ads arrives through `OnWeaponGranted` and leads the player through two
 * notices to its entry.
 */
#include "src/ui/WeaponPanel.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/core/UIEventListener.h"
#include "src/data/DataManager.h"
#include "src/data/LanguageManager.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/save/SaveData.h"
#include "src/services/LogServerManager.h"
#include "src/services/WeaponAdUnlock.h"
#include "src/shooting/WeaponStats.h"
#include "src/ui/StagePanel.h"
#include "src/ui/UIController.h"
#include "src/ui/WeaponListBody.h"
#include "src/ui/WeaponPurchase.h"

namespace reef {

namespace {

const glm::vec4 kEquippedFrame{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 kPlainFrame{1.0f, 1.0f, 1.0f, 1.0f};

// Both `Show` forms skip an empty reference, so a layout without some widget still works. This one
// switches the object itself, the template below switches the object that carries the widget.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object.alive()) {
        object->SetActive(shown);
    }
}

template <typename W>
void Show(const engine::Ref<W>& widget, bool shown) {
    if (widget.alive()) {
        widget->gameObject()->SetActive(shown);
    }
}

template <typename W>
bool Showing(const engine::Ref<W>& widget) {
    return widget.alive() && widget->gameObject()->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text.alive()) {
        text->SetText(std::move(value));
    }
}

// The live menu controller, if the scene has one; never makes one.
UIController* Menu(engine::World& world) {
    return world.FindObjectOfType<UIController>();
}

}  // namespace

void WeaponPanel::Reflect(engine::TypeBuilder<WeaponPanel>& t) {
    t.Base<UIBase>()
        .Field("WeaponContent", &WeaponPanel::WeaponContent)
        .Field("shopObj", &WeaponPanel::shopObj)
        .Field("list_RenderWeapon", &WeaponPanel::list_RenderWeapon)
        .Field("listbox", &WeaponPanel::listbox)
        .Field("gundata", &WeaponPanel::gundata)
        .Field("gundata2", &WeaponPanel::gundata2)
        .Field("gundata3", &WeaponPanel::gundata3)
        .Field("gunmoney", &WeaponPanel::gunmoney)
        .Field("gunimage", &WeaponPanel::gunimage)
        .Field("gunname", &WeaponPanel::gunname)
        .Field("buy", &WeaponPanel::buy)
        .Field("usethis", &WeaponPanel::usethis)
        .Field("hasweapon", &WeaponPanel::hasweapon)
        .Field("tag1", &WeaponPanel::tag1)
        .Field("tag2", &WeaponPanel::tag2)
        .Field("AdGet", &WeaponPanel::AdGet)
        .Field("AdNumObj", &WeaponPanel::AdNumObj)
        .Field("Adnum", &WeaponPanel::Adnum)
        .Field("MoneyGet", &WeaponPanel::MoneyGet)
        .Field("GetNewAdWeapen", &WeaponPanel::GetNewAdWeapen)
        .Field("GetNewAdWeapen2", &WeaponPanel::GetNewAdWeapen2);
}

// An empty gun list marks a save that has not been set up. Once a gun is owned nothing is touched,
// so the player's equipped choices survive each opening of the screen.
void WeaponPanel::GrantStarterWeapons() {
    SaveData& save = SaveData::Instance();
    if (!save.List_WeaponGot.empty()) {
        return;
    }
    save.List_WeaponGot.Add(kStarterGun);
    // The ammunition list is checked by itself, because it may hold the starter already while the
    // gun list is empty.
    if (!save.List_WeaponGot2.Contains(kStarterAmmo)) {
        save.List_WeaponGot2.Add(kStarterAmmo);
    }
    save.nowSelectWeapon = kStarterGun;
    save.nowSelectWeapon2 = kStarterAmmo;
    save.MarkChanged();
}

// The label is a lookup key that is translated before it is coloured; a value of 2.5 ends the line
// with ":2.5". The int form below keeps whole numbers from passing through float.
std::string WeaponPanel::StatLine(const char* label, float value) {
    return fmt::format("<color=#ABF359>{}</color>:{}", DataManager::Instance()->GetLocalName(label), value);
}

std::string WeaponPanel::StatLine(const char* label, int value) {
    return fmt::format("<color=#ABF359>{}</color>:{}", DataManager::Instance()->GetLocalName(label), value);
}

void WeaponPanel::Awake() {
    UIBase::Awake();
    Instance = this;
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), "");

    // The tab group: tag1 is tab 0, tag2 tab 1.
    tglist.addtag(tag1.get());
    tglist.addtag(tag2.get());
    tglist.click = [self = engine::Ref<WeaponPanel>(this)](int index) {
        if (self.alive()) {
            self->changetag(index);
        }
    };

    // A missing button costs just its own action: the warning is logged and the remaining buttons
    // are still bound.
    auto bind = [this](const engine::Ref<engine::Button>& button, void (WeaponPanel::*handler)()) {
        if (!button.alive()) {
            engine::log::Warning("weapon panel {}: a button is missing", path());
            return;
        }
        button->onClick.AddListener([self = engine::Ref<WeaponPanel>(this), handler] {
            if (WeaponPanel* panel = self.get()) {
                (panel->*handler)();
            }
        });
    };
    bind(buy, &WeaponPanel::buyweapon);
    bind(GetNewAdWeapen, &WeaponPanel::getnewadweapen);
    bind(GetNewAdWeapen2, &WeaponPanel::getnewadweapen2);
    bind(usethis, &WeaponPanel::use);

    // `OnDestroy` removes this with the same object and method, so the two lines must change
    // together.
    WeaponAdUnlock::Granted() += CallBack<int>(this, &WeaponPanel::OnWeaponGranted);
    PlacePreviewStage();

    // Tab 0 opens with the screen; its list is built once the starter weapons are in.
    nowtag = 0;
    for (size_t i = 0; i < tglist.lists.size(); ++i) {
        if (UITag* tag = tglist.lists[i].get()) {
            tag->setopen(i == 0);
        }
    }
    GrantStarterWeapons();
    // Normally loaded by the game manager's creation; reading them twice costs nothing.
    MyData::InitMyData();
    loaddata();
}

// The passed text is ignored. Each entry's row keeps the untranslated name, so names are looked up
// again in place, and `renewdata` redraws the details without a rebuild that would lose the
// selection.
void WeaponPanel::SetLocalisedText(const std::string& /*text*/) {
    for (const auto& entry : weaponlist) {
        if (WeaponListBody* body = entry.get(); body != nullptr && body->nameText.alive()) {
            body->nameText->SetText(DataManager::Instance()->GetLocalName(body->weaponData.name));
        }
    }
    if (!weaponlist.empty()) {
        renewdata(nowid);
    }
}

void WeaponPanel::OnDestroy() {
    WeaponAdUnlock::Granted() -= CallBack<int>(this, &WeaponPanel::OnWeaponGranted);
    // The flag is cleared even when the menu or its button is already gone, since there is then
    // nothing left to unsubscribe from.
    if (deleSubscribed_) {
        if (UIController* menu = Menu(world()); menu != nullptr && menu->btn_Weapon.alive()) {
            UIEventListener::GET(menu->btn_Weapon.get())->OnClick -= UIEventProxy(this, &WeaponPanel::dele);
        }
        deleSubscribed_ = false;
    }
    // The preview stage was moved out of the panel; it goes with it.
    if (WeaponContent.alive()) {
        world().Destroy(WeaponContent->gameObject());
    }
    // Cleared only while it still points here, so a newer panel that has taken over `Instance` in
    // its own `Awake` stays reachable.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void WeaponPanel::PlacePreviewStage() {
    engine::Transform* stage = WeaponContent.get();
    if (stage == nullptr) {
        engine::log::Warning(
            "weapon panel {}: no weapon preview (WeaponContent); the weapon picture stays empty", path());
        return;
    }
    // The preview cameras and models keep their own scale only outside the
    // canvas; far below the sea no scene camera reaches them.
    stage->SetParent(nullptr, false);
    stage->SetLocalPosition(glm::vec3(0.0f, kPreviewStageDepth, 0.0f));
    // Texture names already given through the reflected field are kept; the scan below only fills
    // an empty list.
    if (!list_RenderWeapon.empty()) {
        return;
    }
    for (int i = 0; i < stage->childCount(); ++i) {
        engine::Transform* model = stage->GetChild(i);
        if (model->childCount() == 0) {
            continue;
        }
        // Each model's first child is expected to carry its preview camera. The camera's target
        // texture name goes into the list, and `PictureFor` later compares it with a row's
        // `prefab_name`, so the two names must be equal for a picture to appear.
        if (auto* camera = model->GetChild(0)->gameObject()->GetComponent<engine::Camera>();
            camera != nullptr && !camera->targetTexture.empty()) {
            list_RenderWeapon.push_back(camera->targetTexture);
        }
    }
}

// Returns 0 when no preview texture has that name or there is no renderer; `SetItemData` and
// `renewdata` take 0 as "no picture" and disable the image.
uint32_t WeaponPanel::PictureFor(const std::string& model) {
    if (std::find(list_RenderWeapon.begin(), list_RenderWeapon.end(), model) == list_RenderWeapon.end()) {
        return 0;
    }
    engine::Renderer* renderer = world().FindService<engine::Renderer>();
    return renderer != nullptr ? renderer->RenderTextureId(model) : 0;
}

// Returns the save's own list, not a copy, so adding to it changes the save. The choice follows
// `nowtag`, which must be set before the call.
PList<int>& WeaponPanel::List_WeaponGot() const {
    SaveData& save = SaveData::Instance();
    return nowtag == 1 ? save.List_WeaponGot2 : save.List_WeaponGot;
}

// Null guards against a stale `nowid`: after a rebuild that lists nothing, `nowid` may still be 5
// while `weaponlist` is empty.
WeaponListBody* WeaponPanel::Selected() const {
    if (nowid < 0 || nowid >= static_cast<int>(weaponlist.size())) {
        return nullptr;
    }
    return weaponlist[static_cast<size_t>(nowid)].get();
}

void WeaponPanel::OpenTab(int index) {
    tglist.open(index);
}

void WeaponPanel::changetag(int id) {
    nowtag = id;
    loaddata();
    // Reaching the ammunition tab while the second notice is up completes it. `loaddata` has to
    // run first, because `getnewadweapen2` searches the new `weaponlist` for the granted weapon.
    if (Showing(GetNewAdWeapen2) && id == 1) {
        getnewadweapen2();
    }
}

void WeaponPanel::loaddata() {
    SaveData& save = SaveData::Instance();
    nowusingid = nowtag == 1 ? save.nowSelectWeapon2 : save.nowSelectWeapon;

    for (const engine::Ref<WeaponListBody>& entry : weaponlist) {
        if (WeaponListBody* body = entry.get()) {
            // Hidden at once: the destroy waits for the frame's end, and the
            // old entry must neither draw nor be found by name until then.
            body->gameObject()->SetActive(false);
            world().Destroy(body->gameObject());
        }
    }
    weaponlist.clear();

    if (!shopObj.alive() || !listbox.alive()) {
        engine::log::Error(
            "weapon panel {}: no entry template (shopObj) or list (listbox); the weapons cannot be listed",
            path());
        return;
    }
    engine::Transform* parent = shopObj->transform()->parent();
    // The first entry is selected when the equipped id is not found in this tab.
    int select = 0;
    for (const MyWeaponData& row : MyData::myweapondatas()) {
        // Rows of type "BULLET" belong to tab 1 and rows of any other type to tab 0.
        const bool ammunition = row.Type == "BULLET";
        if (ammunition != (nowtag == 1)) {
            continue;
        }
        engine::GameObject* go = world().Instantiate(shopObj.get(), parent);
        go->SetName(fmt::format("item_{}", row.id));
        // The template is hidden at the end of the first build, so copies made on later builds
        // have to be switched on.
        go->SetActive(true);
        WeaponListBody* body = go->GetComponent<WeaponListBody>();
        if (body == nullptr) {
            engine::log::Error("weapon panel {}: the entry template has no WeaponListBody", path());
            world().Destroy(go);
            // Each further copy of the same template would lack the component too, so the loop
            // ends here.
            break;
        }
        // The position in this tab's list, not in the table: with rows gun, BULLET, gun, tab 0
        // gives its entries 0 and 1 although the second gun is table row 2.
        body->id = static_cast<int>(weaponlist.size());
        body->Init();
        body->SetItemData(row, PictureFor(row.prefab_name), this);
        if (row.id == nowusingid) {
            select = body->id;
        }
        weaponlist.emplace_back(body);
    }
    // The width grows with the number of entries so that the list's box covers them all, plus a
    // fixed padding.
    listbox->SetSizeDelta(
        glm::vec2(kEntryWidth * static_cast<float>(weaponlist.size()) + kListPadding, 0.0f));
    shopObj->SetActive(false);
    if (!weaponlist.empty()) {
        renewdata(select);
    }
}

// Takes a position in `weaponlist`, not a weapon id. A bad position is logged and leaves the
// current selection and details as they were.
void WeaponPanel::renewdata(int id) {
    if (id < 0 || id >= static_cast<int>(weaponlist.size()) || !weaponlist[static_cast<size_t>(id)].alive()) {
        engine::log::Warning("weapon panel: the list has no entry {} ({} entries)", id, weaponlist.size());
        return;
    }
    nowid = id;
    WeaponListBody* selected = weaponlist[static_cast<size_t>(id)].get();
    // A copy of the row, which `buyweapon` and `adcallbake` read later; it has to stay in step
    // with `nowid`.
    data = selected->weaponData;
    SaveData& save = SaveData::Instance();

    const bool ammunition = nowtag == 1;
    Show(gundata, !ammunition);
    Show(gundata2, !ammunition);
    Show(gundata3, ammunition);
    if (ammunition) {
        SetText(gundata3, StatLine("威力倍率", data.power));
    } else {
        SetText(gundata, StatLine("子弹数量", data.bulletCount));
        // What one release deals: every pellet of a shotgun and every shot of a burst.
        SetText(gundata2, StatLine("威力", PowerPerRelease(world(), data)));
    }
    SetText(gunmoney, std::to_string(data.money));
    SetText(gunname, DataManager::Instance()->GetLocalName(data.name));
    if (gunimage.alive()) {
        const uint32_t picture = selected->GunImage.alive() ? selected->GunImage->renderTexture : 0;
        gunimage->renderTexture = picture;
        gunimage->SetEnabled(picture != 0);
    }

    // Read again here because `changeweapon` may have altered the save since the list was built.
    nowusingid = ammunition ? save.nowSelectWeapon2 : save.nowSelectWeapon;

    // A nonzero `Adget` marks a weapon obtained through ads, and it also keeps the division below
    // from dividing by zero. With `adnum` 3 and `Adget` 4 the text is "3 / 4" and the bar fills to
    // 0.75. `try_emplace` leaves a count already saved for this weapon unchanged.
    if (data.Adget != 0) {
        save.WeaponAd.try_emplace(data.id, 0);
        SetText(Adnum, fmt::format("{} / {}", save.adnum, data.Adget));
        if (AdNumObj.alive()) {
            for (engine::Image* image : AdNumObj->GetComponentsInChildren<engine::Image>(true)) {
                if (image->type == engine::Image::Type::Filled) {
                    image->SetFillAmount(static_cast<float>(save.adnum) / static_cast<float>(data.Adget));
                    break;
                }
            }
        }
    }

    for (size_t i = 0; i < weaponlist.size(); ++i) {
        WeaponListBody* entry = weaponlist[i].get();
        if (entry == nullptr) {
            continue;
        }
        // Two different numbers are compared here: `ID` is the weapon id held against the save,
        // while `i` is the list position held against the selection. The frame shows on the
        // selected entry, and its tint tells whether that weapon is equipped.
        const bool equipped = entry->ID == nowusingid;
        if (entry->usethis.alive()) {
            entry->usethis->gameObject()->SetActive(static_cast<int>(i) == id);
        }
        Show(entry->using_, equipped);
        if (entry->usethis.alive()) {
            entry->usethis->color = equipped ? kEquippedFrame : kPlainFrame;
        }
    }

    // One of four widgets is left showing: the equipped marker or the use button for an owned
    // weapon, the ad or the coin offer for one not owned.
    if (List_WeaponGot().Contains(data.id)) {
        Show(AdGet, false);
        Show(MoneyGet, false);
        const bool equipped = data.id == nowusingid;
        Show(hasweapon, equipped);
        Show(usethis, !equipped);
    } else {
        Show(hasweapon, false);
        Show(usethis, false);
        Show(AdGet, data.Adget != 0);
        Show(MoneyGet, data.Adget == 0);
    }
}

void WeaponPanel::buyweapon() {
    if (Selected() == nullptr) {
        return;
    }
    SaveData& save = SaveData::Instance();
    if (data.Adget != 0) {
        // The press asks for an ad; only an ad watched to the end counts towards the unlock
        // (every completed ad does, through the game manager's reward callback).
        if (GameManager* gm = GameManager::Instance()) {
            gm->ShowRewardAD([] {}, adtype::解锁物品1);
        }
    } else {
        switch (BuyWithCoins(save, data)) {
            case Purchase::NotEnoughMoney:
                AudioManager::Instance()->PlaySound(AudioType::钱不够);
                EventCenter::Broadcast(EventTypeEnum::ShowTips,
                                       DataManager::Instance()->GetLocalText("1047"));
                break;
            case Purchase::Bought:
                AudioManager::Instance()->PlaySound(AudioType::购买);
                if (LogServerManager* logs = LogServerManager::Instance()) {
                    logs->LogMoneyChange(data.money, "购买" + data.name);
                    logs->LogItemChange(data.name, "商店购买");
                }
                // A bought weapon is equipped at once. This comes before the closing `renewdata`,
                // which then already draws it as equipped.
                changeweapon();
                break;
            case Purchase::AlreadyOwned:
            case Purchase::ForAdsOnly:
                break;
        }
    }
    renewdata(nowid);
}

// An index of -1 means the selected entry. The id goes into the open tab's owned list, so the
// entry must belong to that tab.
void WeaponPanel::getweapon(int index) {
    const int which = index == -1 ? nowid : index;
    if (which < 0 || which >= static_cast<int>(weaponlist.size()) ||
        !weaponlist[static_cast<size_t>(which)]) {
        engine::log::Warning("weapon panel: getweapon: entry {} does not exist", which);
        return;
    }
    const int weaponId = weaponlist[static_cast<size_t>(which)]->ID;
    PList<int>& owned = List_WeaponGot();
    if (!owned.Contains(weaponId)) {
        // Exact text: tools and people search the log for it.
        engine::log::Info("Weapon Item add Weapon id:{}", weaponId);
        owned.Add(weaponId);
    }
    // Keeps the owned ids ascending whatever the order of unlocking: 3 added to 1 and 5 gives 1,
    // 3, 5.
    std::sort(owned.items().begin(), owned.items().end());
    AudioManager::Instance()->PlaySound(AudioType::购买);
}

void WeaponPanel::use() {
    changeweapon();
    renewdata(nowid);
}

// Saves the selected entry as equipped for the open tab but redraws nothing here; callers follow
// it with `renewdata`.
void WeaponPanel::changeweapon() {
    WeaponListBody* selected = Selected();
    if (selected == nullptr) {
        return;
    }
    SaveData& save = SaveData::Instance();
    if (nowtag == 0) {
        // The stage screen shows the gun it saves; without one only the save changes.
        if (StagePanel* stage = StagePanel::Instance.get()) {
            stage->SelectWeapon(selected->ID);
        } else {
            save.nowSelectWeapon = selected->ID;
        }
    } else {
        save.nowSelectWeapon2 = selected->ID;
    }
    save.MarkChanged();
}

void WeaponPanel::adend() {
    // The counting lives outside the panel so that ads watched while no weapon
    // screen exists still count; the grant comes back through OnWeaponGranted.
    WeaponAdUnlock::CountAd();
}

// `tableIndex` is a row number in the whole weapon table, neither a weapon id nor a list position;
// `getnewadweapen2` translates it. The redraw matters when the granted weapon is the one on
// display, whose offer must give way to the use button.
void WeaponPanel::OnWeaponGranted(int tableIndex) {
    newweapenid = tableIndex;
    showgetadweapen();
    if (Selected() != nullptr) {
        renewdata(nowid);
    }
}

void WeaponPanel::adcallbake() {
    WeaponListBody* selected = Selected();
    if (selected == nullptr) {
        return;
    }
    SaveData& save = SaveData::Instance();
    // Indexing creates a count of 0 for a weapon not seen before. With `Adget` 3, the third call
    // brings the count to 3 and grants the weapon. Later calls still count but add no duplicate,
    // as `getweapon` checks ownership.
    int& count = save.WeaponAd[selected->ID];
    ++count;
    save.MarkChanged();
    if (data.Adget > 0 && count >= data.Adget) {
        getweapon(-1);
    }
    renewdata(nowid);
}

void WeaponPanel::showgetadweapen() {
    // A notice already on screen is left alone; `newweapenid` has by then been replaced, so it
    // leads to the latest grant.
    if (!GetNewAdWeapen.alive() || GetNewAdWeapen->gameObject()->activeSelf()) {
        return;
    }
    GetNewAdWeapen->gameObject()->SetActive(true);
    UIController* menu = Menu(world());
    // Pressing the menu's weapon button also dismisses the notice. The flag prevents a second
    // subscription and tells the cleanup code that there is one to remove.
    if (!deleSubscribed_ && menu != nullptr && menu->btn_Weapon.alive()) {
        UIEventListener::GET(menu->btn_Weapon.get())->OnClick += UIEventProxy(this, &WeaponPanel::dele);
        deleSubscribed_ = true;
    }
}

void WeaponPanel::dele(engine::GameObject* /*button*/) {
    getnewadweapen();
}

void WeaponPanel::getnewadweapen() {
    Show(GetNewAdWeapen, false);
    if (deleSubscribed_) {
        if (UIController* menu = Menu(world()); menu != nullptr && menu->btn_Weapon.alive()) {
            UIEventListener::GET(menu->btn_Weapon.get())->OnClick -= UIEventProxy(this, &WeaponPanel::dele);
        }
        deleSubscribed_ = false;
    }
    // The second notice appears only from the gun tab; on the ammunition tab it is hidden.
    Show(GetNewAdWeapen2, nowtag == 0);
}

// Goes from table row to weapon id to list entry, since the row number does not match positions in
// a filtered list. If the weapon is not in the open tab, the notice just closes and the selection
// stays.
void WeaponPanel::getnewadweapen2() {
    Show(GetNewAdWeapen2, false);
    const std::vector<MyWeaponData>& rows = MyData::myweapondatas();
    if (newweapenid < 0 || newweapenid >= static_cast<int>(rows.size())) {
        return;
    }
    const int weaponId = rows[static_cast<size_t>(newweapenid)].id;
    for (const engine::Ref<WeaponListBody>& entry : weaponlist) {
        if (entry.alive() && entry->ID == weaponId) {
            renewdata(entry->id);
            return;
        }
    }
}

// Passes the menu its own weapon button, as a press would, then moves on to the second notice.
// Without a menu only the notices change.
void WeaponPanel::getnewadweapen_() {
    if (UIController* menu = Menu(world())) {
        menu->OnWeaponClick(menu->btn_Weapon.get());
    }
    getnewadweapen();
}

// Leaves hiding the second notice to `changetag`, which does that when it is called for tab 1.
void WeaponPanel::getnewadweapen2_() {
    OpenTab(1);
}

}  // namespace reef
