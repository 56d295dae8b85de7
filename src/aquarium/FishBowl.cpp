// The fish bowl's keeping of fish: catches from a battle, the fish in the
// scene, the caught-fish presentation and the drop-in. The page's numbers,
// upgrades, income and feeding are in FishBowlPage.cpp.

#include "src/aquarium/FishBowl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "src/aquarium/AquariumLayers.h"
#include "src/aquarium/show_fish.h"
#include "src/aquarium/showfishlist.h"
#include "src/aquarium/showfishtex.h"
#include "src/core/AudioManager.h"
#include "src/core/EventCenter.h"
#include "src/data/LanguageManager.h"
#include "src/data/MyData.h"
#include "src/fishing/BowlRules.h"
#include "src/fishing/FishManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/ui/BindClick.h"
#include "src/ui/ModelStage.h"
#include "src/ui/UIManager.h"

namespace reef {

namespace {

// The bowl fish's size against its species' size in the table.
constexpr float kBowlScale = 0.25f;

}  // namespace

// The strings are the keys by which a document fills these fields, so a renamed member must keep
// its string.
void FishBowl::Reflect(engine::TypeBuilder<FishBowl>& t) {
    t.Base<UIBase>()
        .Field("scene", &FishBowl::scene)
        .Field("scene_flower", &FishBowl::scene_flower)
        .Field("addflower_particle", &FishBowl::addflower_particle)
        .Field("food", &FishBowl::food)
        .Field("fishFile", &FishBowl::fishFile)
        .Field("sceneCamer", &FishBowl::sceneCamer)
        .Field("anima", &FishBowl::anima)
        .Field("trans", &FishBowl::trans)
        .Field("showfishmodel", &FishBowl::showfishmodel)
        .Field("anmmodel", &FishBowl::anmmodel)
        .Field("update1", &FishBowl::update1)
        .Field("update2", &FishBowl::update2)
        .Field("update3", &FishBowl::update3)
        .Field("updateimg", &FishBowl::updateimg)
        .Field("BgInput", &FishBowl::BgInput)
        .Field("FishBowlManagerbut", &FishBowl::FishBowlManagerbut)
        .Field("FishBowlManagerText", &FishBowl::FishBowlManagerText)
        .Field("getmoneybut", &FishBowl::getmoneybut)
        .Field("getmoneybut2", &FishBowl::getmoneybut2)
        .Field("money", &FishBowl::money)
        .Field("illtext", &FishBowl::illtext)
        .Field("canttouch1", &FishBowl::canttouch1)
        .Field("canttouch2", &FishBowl::canttouch2)
        .Field("canttouch3", &FishBowl::canttouch3)
        .Field("lever1", &FishBowl::lever1)
        .Field("lever2", &FishBowl::lever2)
        .Field("lever3", &FishBowl::lever3)
        .Field("UsetMoney1", &FishBowl::UsetMoney1)
        .Field("UsetMoney2", &FishBowl::UsetMoney2)
        .Field("UsetMoney3", &FishBowl::UsetMoney3)
        .Field("Data1", &FishBowl::Data1)
        .Field("Data2", &FishBowl::Data2)
        .Field("Data3", &FishBowl::Data3)
        .Field("showlever1", &FishBowl::showlever1)
        .Field("showlever2", &FishBowl::showlever2)
        .Field("showlever3", &FishBowl::showlever3)
        .Field("maxlever1", &FishBowl::maxlever1)
        .Field("maxlever2", &FishBowl::maxlever2)
        .Field("maxlever3", &FishBowl::maxlever3)
        .Field("partic1", &FishBowl::partic1)
        .Field("partic2", &FishBowl::partic2)
        .Field("partic3", &FishBowl::partic3)
        .Field("getmoney", &FishBowl::getmoney)
        .Field("fishnumber", &FishBowl::fishnumber)
        .Field("getfishanm", &FishBowl::getfishanm)
        .Field("catalogue", &FishBowl::catalogue);
}

// --- life cycle ---------------------------------------------------------------

void FishBowl::Awake() {
    UIBase::Awake();
    // The instance and both ports are set up here, not in Start, so that a battle can reach the
    // bowl even if its page has never been opened.
    instance = this;
    InstallPort<ICaptureBowl>(world(), this);
    InstallPort<IResultsFishBowl>(world(), this);
    // One entry for each of the three upgrades; -1 means not known yet, so it equals neither
    // affordable (1) nor unaffordable (0).
    hasmoney.assign(3, -1);
    MoveIntoWorld(scene.get());
    if (showfishlist* stations = showfishmodel.get()) {
        MoveIntoWorld(stations->transform());
    }
    // Runs after the scene and the stations have left the canvas, and moves the one remaining
    // part, the pop-ups' layer, within it.
    RaisePopups();
    if (engine::Transform* bowlScene = scene.get()) {
        // Shown with the page.
        bowlScene->gameObject()->SetActive(false);
    }
    BindClick(update1.get(), this, &FishBowl::update1_);
    BindClick(update2.get(), this, &FishBowl::update2_);
    BindClick(update3.get(), this, &FishBowl::update3_);
    BindClick(BgInput.get(), this, &FishBowl::BGinput);
    BindClick(FishBowlManagerbut.get(), this, &FishBowl::OpenManager);
    BindClick(getmoneybut.get(), this, &FishBowl::opengetmoneypanel);
    BindClick(getmoneybut2.get(), this, &FishBowl::opengetmoneypanel);
    BindClick(catalogue.get(), this, &FishBowl::OpenCatalogue);
    if (engine::Button* hint = getmoneybut.get()) {
        hint->gameObject()->SetActive(SaveData::Instance().dianjilingqu);
    }
}

// Does nothing for a missing part or one without a parent, which already stands in the world. A
// part that is moved is also kept across scene loads, since it no longer has the canvas above it
// to share its fate; OnDestroy has to remove it by hand.
void FishBowl::MoveIntoWorld(engine::Transform* part) {
    if (part == nullptr || part->parent() == nullptr) {
        return;
    }
    // Under the canvas it would take the canvas's placement; in the world its
    // document position is where it stands, far from every stage.
    part->SetParent(nullptr, false);
    world().DontDestroyOnLoad(part->gameObject());
}

void FishBowl::RaisePopups() {
    engine::GameObject* templ = getfishanm.get();
    engine::Transform* layer = templ != nullptr ? templ->transform()->parent() : nullptr;
    engine::Transform* homes = transform()->parent();
    // Needs a layer that is not the bowl itself, and a parent of the pages to hang it under.
    // Otherwise the pop-ups stay where the document put them.
    if (layer == nullptr || layer == transform() || homes == nullptr || homes->parent() == nullptr) {
        return;
    }
    // A catch is shown over whichever home page is up: the pop-ups' layer
    // goes just above the pages (and below the pop-up panels).
    const int above = homes->GetSiblingIndex() + 1;
    // The order matters: the layer must be a sibling of the pages before its index among them
    // means anything. With the pages at index 2 the layer goes to 3, and later siblings are drawn
    // over it.
    layer->SetParent(homes->parent(), false);
    layer->SetSiblingIndex(above);
}

void FishBowl::Start() {
    Initialise();
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), "");
}

// The bowl registers as a label with an empty key just to hear of language changes, so the text
// passed in is ignored and all of its own texts are written anew.
void FishBowl::SetLocalisedText(const std::string& /*text*/) {
    renew();
    renewilltext();
}

// Reached from Start and from enable(), whichever comes first, and does its work once. The scene
// is loaded before the texts are written.
void FishBowl::Initialise() {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    loadscene();
    renew();
    renewilltext();
}

void FishBowl::OnEnable() {
    // The flag keeps subscribing and unsubscribing in pairs, so a repeated call cannot add the
    // same handler twice and have every change handled double.
    if (listening_) {
        return;
    }
    listening_ = true;
    SaveData2::Instance().IllustratedChanged += CallBack<>(this, &FishBowl::renewilltext);
    SaveData::Instance().PropertyChanged +=
        CallBack<SaveData&, const std::string&>(this, &FishBowl::OnSaveChanged);
}

void FishBowl::OnDisable() {
    if (!listening_) {
        return;
    }
    listening_ = false;
    SaveData2::Instance().IllustratedChanged -= CallBack<>(this, &FishBowl::renewilltext);
    // Loaded() can give null, in which case there is no record left to unsubscribe from.
    if (SaveData* save = SaveData::Loaded()) {
        save->PropertyChanged -= CallBack<SaveData&, const std::string&>(this, &FishBowl::OnSaveChanged);
    }
}

void FishBowl::OnSaveChanged(SaveData& /*record*/, const std::string& property) {
    // What an upgrade costs against what the player holds.
    if (property == "Money" && initialised_) {
        // Money can change before the page was ever set up; Initialise will write the numbers
        // then, so nothing is lost by skipping it here.
        renew();
    }
}

void FishBowl::OnDestroy() {
    UninstallPort<ICaptureBowl>(world(), this);
    UninstallPort<IResultsFishBowl>(world(), this);
    // Cleared only if it still points here, so that a bowl which woke later keeps its place as the
    // instance.
    if (instance.get() == this) {
        instance.reset();
    }
    // The parts moved out go with the bowl.
    if (engine::GameObject* templ = getfishanm.get()) {
        // A layer that RaisePopups left under the bowl goes with it anyway; only one that was
        // moved out has to be destroyed separately.
        if (engine::Transform* layer = templ->transform()->parent();
            layer != nullptr && !layer->IsChildOf(transform())) {
            world().Destroy(layer->gameObject());
        }
    }
    if (engine::Transform* bowlScene = scene.get()) {
        world().Destroy(bowlScene->gameObject());
    }
    if (showfishlist* stations = showfishmodel.get()) {
        world().Destroy(stations->gameObject());
    }
}

void FishBowl::OnApplicationPause(bool paused) {
    // The income waiting and when it was counted are saved together, so the
    // time the game is away is counted when it comes back.
    if (paused && shown_) {
        CumulativeMoney();
        SaveData::Instance().MarkChanged();
    }
}

void FishBowl::OnApplicationQuit() {
    OnApplicationPause(true);
}

// --- the page ---------------------------------------------------------------------

void FishBowl::enable() {
    // Opening the page works out which saved fish are not swimming yet by comparing serials, since
    // several fish can share a species. With serials 4, 7 and 9 saved and 7 in the scene, the
    // waiting list becomes 0 and 2: positions in the save's list, not serials.
    Initialise();
    shown_ = true;
    const std::vector<SaveFishData>& saved = SaveData::Instance().fishlist;
    addnewfishlist.clear();
    for (size_t i = 0; i < saved.size(); ++i) {
        const int serial = saved[i].id;
        const bool inScene =
            std::any_of(fishlist.begin(), fishlist.end(),
                        [serial](const engine::Ref<show_fish>& f) { return f.alive() && f->id == serial; });
        if (!inScene) {
            addnewfishlist.push_back(static_cast<int>(i));
        }
    }
    // Places everything that may come in now. If a species caught this battle is met, the rest
    // stays waiting until StartDropIn has run its course.
    addnextfish();
    if (engine::Transform* bowlScene = scene.get()) {
        bowlScene->gameObject()->SetActive(true);
    }
    CumulativeMoney();
}

void FishBowl::disable() {
    // The fish are hidden with their scene, not destroyed, so the next enable() finds them by
    // serial and adds just the missing ones.
    shown_ = false;
    if (engine::Transform* bowlScene = scene.get()) {
        bowlScene->gameObject()->SetActive(false);
    }
}

void FishBowl::update() {
    CumulativeMoney();
}

// --- kills and catches --------------------------------------------------------------

void FishBowl::getfish(int fishid) {
    SaveData& save = SaveData::Instance();
    save.killfish += 1;
    save.MarkChanged();
    // At least, not exactly: a record brought past the count would never give a fish again.
    if (save.killfish >= kKillsPerFish) {
        // Reset before the catch is stored, so the count starts over even when the bowl is full
        // and the fish is not kept. Kills 1 to 7 only count; the eighth gives a fish of the
        // species just killed.
        save.killfish = 0;
        getfish_(fishid, false);
    }
}

void FishBowl::getfish_(int fishid, bool notthis) {
    AudioManager* audio = AudioManager::Instance();
    audio->PlaySound(AudioType::捕到鱼);
    SaveData& save = SaveData::Instance();
    // Tested before anything is changed: a full bowl uses up no serial and adds to none of the
    // lists. Holding exactly the capacity already counts as full.
    if (static_cast<int>(save.fishlist.size()) >= BowlRules::Capacity(save.BowlLevel1)) {
        // Shown to the player as it is; the full bowl keeps nothing (the fish still died).
        EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string("鱼缸已满"));
        return;
    }
    if (notthis) {
        // The capture's death counts as a kill too: this one is not counted twice.
        save.killfish -= 1;
    }
    SaveFishData caught;
    // `id` is the serial, unique to this fish, and `fishid` its species. With the counter at 12
    // the fish gets 12 and the next one 13; serials are not reused when fish leave, because the
    // counter only goes up here.
    caught.id = save.getfishid;
    caught.fishid = fishid;
    save.getfishid += 1;
    save.fishlist.push_back(caught);
    save.MarkChanged();
    // The fish is in the save record by now, so a pop-up that cannot be made costs the player
    // nothing.
    ShowCatch(fishid);
    // Three queues, each emptied by a different stage: species for the after-battle replay,
    // species for the caught-fish panels, and serials for the drop-in, which must find the exact
    // fish.
    showgetfishidlist.push_back(fishid);
    showgetfishidlist2.push_back(fishid);
    showgetfishidlist3.push_back(caught.id);
    audio->PlaySound(AudioType::奖杯获得);
    renew();
}

void FishBowl::ShowCatch(int fishid) {
    engine::GameObject* templ = getfishanm.get();
    showfishlist* stations = showfishmodel.get();
    if (templ == nullptr || stations == nullptr) {
        engine::log::Warning("fish bowl '{}': no caught-fish pop-up or stations, species {} is not shown",
                             path(), fishid);
        return;
    }
    // The station may be null and is passed on as it is. Once the pop-up starts it has the
    // station; on the failure path below nobody takes it over, so it is ended here.
    showfish* station = stations->addfish(fishid);
    engine::GameObject* copy = world().Instantiate(templ, templ->transform()->parent());
    auto* popup = copy != nullptr ? copy->GetComponent<showfishtex>() : nullptr;
    if (popup == nullptr) {
        engine::log::Error("fish bowl '{}': the caught-fish pop-up template gives no showfishtex", path());
        if (copy != nullptr) {
            world().Destroy(copy);
        }
        if (station != nullptr) {
            station->end();
        }
        return;
    }
    popup->start(station);
}

void FishBowl::winshowgetfish() {
    // Replay takes its list by value, so the coroutine keeps its own copy and the queue can be
    // cleared at once. A second call then replays nothing.
    StartCoroutine(Replay(showgetfishidlist));
    showgetfishidlist.clear();
}

engine::Routine FishBowl::Replay(std::vector<int> species) {
    for (int fishid : species) {
        ShowCatch(fishid);
        co_await engine::WaitForSeconds(kReplayInterval);
    }
}

void FishBowl::GetTrophy(int /*trophyId*/) {
    renew();
}

// --- the fish in the scene -----------------------------------------------------------

SaveFishData* FishBowl::GetFishDataById(int id) {
    for (SaveFishData& fish : SaveData::Instance().fishlist) {
        if (fish.id == id) {
            // Points into the save's own vector, so it must not be kept across anything that adds
            // or removes a fish there.
            return &fish;
        }
    }
    return nullptr;
}

// Turns a saved fish into a swimming one: looks up its record and species, copies the template
// into the scene, fills it in and gives it a body. Each failure returns without touching the save,
// and a fish already swimming is not added again, so callers may ask twice.
void FishBowl::addfish(int id, bool isnewfish) {
    // The entry of this fish leaves the waiting list whatever happens below:
    // a fish that cannot be shown must not hold the list up, and another
    // fish's entry must not be taken for it.
    const std::vector<SaveFishData>& saved = SaveData::Instance().fishlist;
    std::erase_if(addnewfishlist, [&saved, id](int index) {
        return index < 0 || static_cast<size_t>(index) >= saved.size() ||
               saved[static_cast<size_t>(index)].id == id;
    });
    const SaveFishData* record = GetFishDataById(id);
    if (record == nullptr) {
        engine::log::Warning("fish bowl: no saved fish has serial {}, nothing is put into the water", id);
        return;
    }
    if (std::any_of(fishlist.begin(), fishlist.end(),
                    [id](const engine::Ref<show_fish>& f) { return f.alive() && f->id == id; })) {
        return;
    }
    const MyEnemyData* row = MyData::GetEnemyDataByID(record->fishid);
    if (row == nullptr) {
        engine::log::Error(
            "fish bowl: saved fish {} is of species {}, which the creature table does not have; it stays in "
            "the "
            "save but cannot swim in the bowl",
            id, record->fishid);
        return;
    }
    engine::GameObject* templ = fishFile.get();
    if (templ == nullptr || !scene.alive()) {
        engine::log::Error("fish bowl '{}': no fish template (fishFile) or scene, fish {} is not shown",
                           path(), id);
        return;
    }
    engine::GameObject* made = world().Instantiate(templ, scene.get());
    auto* fish = made != nullptr ? made->GetComponent<show_fish>() : nullptr;
    if (fish == nullptr) {
        engine::log::Error("fish bowl '{}': the fish template gives no show_fish", path());
        if (made != nullptr) {
            world().Destroy(made);
        }
        return;
    }
    // Filled in before SetActive, so that a copy of an inactive template starts with its data in
    // place, and before RandomPoint is asked for a starting position.
    fish->movebox = trans;
    fish->id = id;
    fish->fishid = record->fishid;
    fish->data = *row;
    fish->trophy = this;
    made->transform()->SetPosition(fish->RandomPoint());
    // A species of size 2 swims at scale 0.5.
    made->transform()->SetLocalScale(glm::vec3(row->size * kBowlScale));
    if (engine::Transform* sensor = made->transform()->Find("touchs")) {
        fish->touchmodel = sensor->gameObject();
    }
    made->SetActive(true);
    fishlist.emplace_back(fish);
    // The body may be null; the fish then stays in the list without one. Its layer is set on the
    // whole subtree, because the bowl's camera would miss any part left on another layer.
    if (FishModel* body = FishManager::Instance()->addfish(*row, made->transform(), anmmodel)) {
        SetLayerRecursively(*body->gameObject(), aquarium::kBowlLayer);
        fish->anm = body->anm;
    }
    if (isnewfish) {
        fish->neweaddstart();
    } else if (auto* own = made->GetComponent<engine::Animator>()) {
        world().Destroy(own);
    }
}

// Affects the scene alone; the save's entry is the caller's business. If that entry remains, the
// next enable() will count the fish as missing and bring it back.
void FishBowl::deletefish(int id) {
    for (const engine::Ref<show_fish>& fish : fishlist) {
        if (show_fish* f = fish.get(); f != nullptr && f->id == id) {
            world().Destroy(f->gameObject());
            f->gameObject()->SetActive(false);
        }
    }
    // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
    // Dead references are swept out too, and alive() is tested first so that no id is read through
    // one.
    std::erase_if(fishlist, [id](const engine::Ref<show_fish>& f) { return !f.alive() || f->id == id; });
    renew();
}

void FishBowl::addnextfish() {
    const std::vector<SaveFishData>& saved = SaveData::Instance().fishlist;
    while (!addnewfishlist.empty()) {
        const int index = addnewfishlist.front();
        // The positions were taken when the page opened, and the save's list may have become
        // shorter since; a stale one is dropped.
        if (index < 0 || static_cast<size_t>(index) >= saved.size()) {
            addnewfishlist.erase(addnewfishlist.begin());
            continue;
        }
        const SaveFishData& next = saved[static_cast<size_t>(index)];
        // The entry stays at the front when the panel is pushed, so the fish is still waiting when
        // this is called again. Matching is by species, so an older fish of a species just caught
        // waits as well.
        if (std::find(showgetfishidlist2.begin(), showgetfishidlist2.end(), next.fishid) !=
            showgetfishidlist2.end()) {
            // A species caught this battle: the caught-fish panels come first.
            UIManager::Instance()->PushPanel(UIPanelType::ShowNewFishPanel);
            return;
        }
        // Taken off before addfish, so each pass shortens the list and the loop ends. `next`
        // refers to the save's vector, not this one, and stays valid.
        addnewfishlist.erase(addnewfishlist.begin());
        addfish(next.id, false);
    }
}

void FishBowl::StartDropIn() {
    StartCoroutine(addnextfishend());
}

// Drops the fish in one at a time, a second apart. The queue is read afresh on each pass, so a
// serial added during a wait is still served, and one whose record is gone is merely logged and
// passed over. addfish also strikes each fish off the waiting list, which keeps the closing
// addnextfish from handling it again.
engine::Routine FishBowl::addnextfishend() {
    while (!showgetfishidlist3.empty()) {
        const int serial = showgetfishidlist3.front();
        addfish(serial, true);
        showgetfishidlist3.erase(showgetfishidlist3.begin());
        co_await engine::WaitForSeconds(kDropInterval);
    }
    // Fish that waited behind the presentation (another of a species just caught) come in now.
    addnextfish();
}

}  // namespace reef
