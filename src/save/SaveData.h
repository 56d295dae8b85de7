#pragma once
// The player's whole progress: one record per process, read from the save
// file on first use and written back by SaveManager at its fixed moments.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "src/core/CallBack.h"
#include "src/save/OnlineTimeLogdata.h"
#include "src/save/PList.h"
#include "src/save/SaveFishData.h"

namespace reef {

// The engine's language numbers as the record stores them.
inline constexpr int kLanguageChinese = 6;
inline constexpr int kLanguageEnglish = 10;
// The stamina a player can hold (the menu's cap unless its scene sets another).
inline constexpr int kStaminaCap = 30;
// The aim sensitivity the player picks (SensitivityVolume): a multiplier on the aim camera's
// drag speed, 1 by default.
inline constexpr double kMinLookSensitivity = 0.25;
inline constexpr double kMaxLookSensitivity = 2.0;
// BulletNum holds one stock per special bullet kind; a new record starts each at 3.
inline constexpr int kSpecialBulletKinds = 3;
inline constexpr int kNewRecordBulletStock = 3;

class SaveData {
public:
    // A record as the file reader starts it: type defaults, an addfishlever
    // of 1 and bowl levels of 1 (a new record has 0) before stored values arrive.
    SaveData() = default;
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // The loaded record; loads it from the save file when none is loaded. A
    // missing or unusable file yields a new record (an unusable one is moved aside).
    static SaveData& Instance();
    // The loaded record, or null; never loads.
    static SaveData* Loaded();
    // A new record with the first-start values; it becomes the loaded record.
    static SaveData& GetDefaultSaveData();
    // Deletes the save file and forgets the record (the settings panel then quits).
    static void clinesavedata();
    // Forgets the loaded record and leaves the file alone: a fresh start in
    // the same process (tests, tools).
    static void ResetInstance();
    // Makes `record` the loaded one (the reader and tools hand records over this way).
    static SaveData& Adopt(std::unique_ptr<SaveData> record);
    // Changes whenever the loaded record is replaced or forgotten.
    static uint64_t generation();
    // True when a bad save file could not be kept aside: saving would destroy it.
    static bool FileProtected();

    // Raised with the property name after Money, PlayerName, Country or NowRank changes.
    CallBack<SaveData&, const std::string&> PropertyChanged;

    int Money() const { return Money_; }
    void SetMoney(int value);
    const std::string& PlayerName() const { return PlayerName_; }
    void SetPlayerName(const std::string& value);
    int Country() const { return Country_; }
    void SetCountry(int value);
    int NowRank() const { return NowRank_; }
    void SetNowRank(int value);
    void SetCompleteLevel(int levelId) {
        CompleteLevel = levelId;
        MarkChanged();
    }

    // Progress changed since the record was last written: SaveManager writes it at the end
    // of the frame, so a burst of changes is one write. Code that changes a stored value
    // directly calls it; the setters here and SaveData2's operations do so themselves.
    void MarkChanged() { changed_ = true; }
    bool changed() const { return changed_; }
    // Whether progress changed, clearing the mark: a write that fails is retried by the
    // periodic check rather than every frame.
    bool TakeChanged() { return std::exchange(changed_, false); }
    // The text last written to the file, for the periodic check that catches a change nobody marked.
    const std::string& savedText() const { return savedText_; }
    void NoteSaved(std::string text) {
        savedText_ = std::move(text);
        changed_ = false;
        ++writes_;
    }
    // Writes of this record so far (tests and the save benchmark count them).
    uint64_t writes() const { return writes_; }

    // --- stored values, named as in the file ---
    std::string userid;
    int totalRank = 0;
    int lastTotalStar = 0;
    int showEvaluatenum = 0;
    bool RatedGame = false;
    int CompleteLevel = 0;
    PList<int> List_WeaponGot;   // owned guns
    PList<int> List_WeaponGot2;  // owned special bullet kinds
    int nowSelectWeapon = 0;
    int nowSelectWeapon2 = 0;
    std::map<int, int> WeaponAd;  // weapon id -> rewarded ads watched towards it
    int adnum = 0;
    bool getfreeweapon = false;
    std::vector<int> BulletNum;  // special bullet stock: 0 capture, 1 bait, 2 blast
    // Parallel lists, changed only through SaveData2 so its dictionaries stay equal.
    std::vector<int> list_LevelStarCount_levelid;
    std::vector<int> list_LevelStarCount_count;
    std::vector<int> list_TrophyGet_levelid;
    std::vector<bool> list_TrophyGet_bool;
    std::vector<int> list_trophytime_id;
    std::vector<int> list_trophytime_time;
    int strength = 0;
    engine::DateTime lastgetstrength = engine::DateTime::MinValue();
    double CumulativeMoney = 0;
    engine::DateTime lastgetmoney = engine::DateTime::MinValue();
    std::vector<SaveFishData> fishlist;
    int getfishid = 0;
    int killfish = 0;
    int addfishlever = 1;
    int BowlLevel1 = 1;
    int BowlLevel2 = 1;
    int BowlLevel3 = 1;
    int nowOxygen = 0;
    bool lasttimeend = false;
    engine::DateTime lastendtimedate = engine::DateTime::MinValue();
    engine::DateTime lastchange = engine::DateTime::MinValue();
    int oxygen_frequency = 0;
    int food1_frequency = 0;
    int food2_frequency = 0;
    bool dianjilingqu = false;
    std::vector<int> Illustrated;
    engine::DateTime gotDailyFreeGift = engine::DateTime::MinValue();
    int AllowUserConsent = 0;
    OnlineTimeLogdata OnlineTimeLog;
    bool MuteBgm = false;
    bool MuteEffect = false;
    double BgmVolume = 0;
    double EffectVolume = 0;
    double SensitivityVolume = 0;
    int ResolutionVolume = 0;
    int language = 0;
    std::string DeepLinkUri;
    bool touchbullet1 = false;
    bool touchbullet2 = false;
    bool touchbullet3 = false;

    // SensitivityVolume as the aim camera uses it: inside the slider's range, and 1 for a value
    // that is no multiplier at all (0 in records from before the slider, or not a number).
    double LookSensitivity() const;

    // Calls visit(name, member) for every stored value in file order; the
    // file reader and writer share it so neither can miss a member.
    template <typename Self, typename Visitor>
    static void ForEachStored(Self& record, Visitor&& visit);

private:
    void Notify(const char* property) {
        MarkChanged();
        PropertyChanged(*this, property);
    }

    int Money_ = 0;
    std::string PlayerName_;
    int Country_ = 0;
    int NowRank_ = 0;
    bool changed_ = false;
    std::string savedText_;
    uint64_t writes_ = 0;
};

template <typename Self, typename Visitor>
void SaveData::ForEachStored(Self& r, Visitor&& visit) {
    visit("userid", r.userid);
    visit("Money", r.Money_);
    visit("PlayerName", r.PlayerName_);
    visit("Country", r.Country_);
    visit("NowRank", r.NowRank_);
    visit("totalRank", r.totalRank);
    visit("lastTotalStar", r.lastTotalStar);
    visit("showEvaluatenum", r.showEvaluatenum);
    visit("RatedGame", r.RatedGame);
    visit("CompleteLevel", r.CompleteLevel);
    visit("List_WeaponGot", r.List_WeaponGot);
    visit("List_WeaponGot2", r.List_WeaponGot2);
    visit("nowSelectWeapon", r.nowSelectWeapon);
    visit("nowSelectWeapon2", r.nowSelectWeapon2);
    visit("WeaponAd", r.WeaponAd);
    visit("adnum", r.adnum);
    visit("getfreeweapon", r.getfreeweapon);
    visit("BulletNum", r.BulletNum);
    visit("list_LevelStarCount_levelid", r.list_LevelStarCount_levelid);
    visit("list_LevelStarCount_count", r.list_LevelStarCount_count);
    visit("list_TrophyGet_levelid", r.list_TrophyGet_levelid);
    visit("list_TrophyGet_bool", r.list_TrophyGet_bool);
    visit("list_trophytime_id", r.list_trophytime_id);
    visit("list_trophytime_time", r.list_trophytime_time);
    visit("strength", r.strength);
    visit("lastgetstrength", r.lastgetstrength);
    visit("CumulativeMoney", r.CumulativeMoney);
    visit("lastgetmoney", r.lastgetmoney);
    visit("fishlist", r.fishlist);
    visit("getfishid", r.getfishid);
    visit("killfish", r.killfish);
    visit("addfishlever", r.addfishlever);
    visit("BowlLevel1", r.BowlLevel1);
    visit("BowlLevel2", r.BowlLevel2);
    visit("BowlLevel3", r.BowlLevel3);
    visit("nowOxygen", r.nowOxygen);
    visit("lasttimeend", r.lasttimeend);
    visit("lastendtimedate", r.lastendtimedate);
    visit("lastchange", r.lastchange);
    visit("oxygen_frequency", r.oxygen_frequency);
    visit("food1_frequency", r.food1_frequency);
    visit("food2_frequency", r.food2_frequency);
    visit("dianjilingqu", r.dianjilingqu);
    visit("Illustrated", r.Illustrated);
    visit("gotDailyFreeGift", r.gotDailyFreeGift);
    visit("AllowUserConsent", r.AllowUserConsent);
    visit("OnlineTimeLog", r.OnlineTimeLog);
    visit("MuteBgm", r.MuteBgm);
    visit("MuteEffect", r.MuteEffect);
    visit("BgmVolume", r.BgmVolume);
    visit("EffectVolume", r.EffectVolume);
    visit("SensitivityVolume", r.SensitivityVolume);
    visit("ResolutionVolume", r.ResolutionVolume);
    visit("language", r.language);
    visit("DeepLinkUri", r.DeepLinkUri);
    visit("touchbullet1", r.touchbullet1);
    visit("touchbullet2", r.touchbullet2);
    visit("touchbullet3", r.touchbullet3);
}

}  // namespace reef
