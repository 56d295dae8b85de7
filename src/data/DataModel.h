#pragma once
// Records read by DataManager by header name. Each names its file
// ("Datas/" + kTableName) and lists its fields, named as the header names
// its columns; columns without a field are ignored.

#include <string>
#include <string_view>
#include <vector>

#include "src/data/FieldBinding.h"
#include "src/data/TableLimits.h"
#include "src/data/WeaponType.h"

namespace reef {

struct DataModel {};

// One trophy; a stage's TrophyLevel names it by Id.
struct TrophyData : DataModel {
    static constexpr std::string_view kTableName = "TrophyData";
    int Id = 0;
    // Income interval in seconds.
    int Time = 0;
    int Money = 0;
    // A creature id.
    int FishId = 0;

    static const std::vector<FieldBinding<TrophyData>>& Fields() {
        static const std::vector<FieldBinding<TrophyData>> fields{
            Field<&TrophyData::Id>("Id").Required(),
            Field<&TrophyData::Time>("Time").Within(0, 1e7),
            Field<&TrophyData::Money>("Money").Within(0, kMaxPrice),
            Field<&TrophyData::FishId>("FishId"),
        };
        return fields;
    }

    // The coins paid when trophy `id` is won: its row's Money, 0 when no row has that id.
    static int MoneyOf(const std::vector<TrophyData>& list, int id) {
        for (const TrophyData& row : list) {
            if (row.Id == id) {
                return row.Money > 0 ? row.Money : 0;
            }
        }
        return 0;
    }
};

// The weapon table seen by name: what the shop log and the beginner offer show.
struct WeaponData : DataModel {
    static constexpr std::string_view kTableName = "WeaponData";
    int Id = 0;
    std::string Name;
    int Bullet = 0;
    int Power = 0;
    int Money = 0;
    int Adget = 0;
    WeaponType Type = WeaponType::Pistol;

    static const std::vector<FieldBinding<WeaponData>>& Fields() {
        static const std::vector<FieldBinding<WeaponData>> fields{
            Field<&WeaponData::Id>("Id").Required(),
            // The shop's purchase log and the beginner offer show these.
            Field<&WeaponData::Name>("Name").Required(),
            Field<&WeaponData::Bullet>("Bullet").Within(0, kMaxMagazine).Required(),
            Field<&WeaponData::Power>("Power").Within(0, kMaxPower).Required(),
            Field<&WeaponData::Money>("Money").Within(0, kMaxPrice),
            Field<&WeaponData::Adget>("Adget").Within(0, 1000),
            Field<&WeaponData::Type>("Type"),
        };
        return fields;
    }
};

// One interface text in every language the table carries.
struct LanguageData : DataModel {
    static constexpr std::string_view kTableName = "LanguageData";
    std::string Id;
    std::string English;
    std::string Germany;
    std::string Korean;
    std::string Chinese;
    std::string Japanese;
    std::string Arabic;
    std::string Portugal;
    std::string Russian;

    static const std::vector<FieldBinding<LanguageData>>& Fields() {
        static const std::vector<FieldBinding<LanguageData>> fields{
            Field<&LanguageData::Id>("Id").Required(),  // The two languages the settings offer.
            Field<&LanguageData::English>("English").Required(),
            Field<&LanguageData::Germany>("Germany"),
            Field<&LanguageData::Korean>("Korean"),
            Field<&LanguageData::Chinese>("Chinese").Required(),
            Field<&LanguageData::Japanese>("Japanese"),
            Field<&LanguageData::Arabic>("Arabic"),
            Field<&LanguageData::Portugal>("Portugal"),
            Field<&LanguageData::Russian>("Russian"),
        };
        return fields;
    }
};

// The stage table seen by name.
struct ScendData : DataModel {
    static constexpr std::string_view kTableName = "ScendData";
    int SceneID = 0;
    int ATKMax = 0;
    int Count = 0;
    int AKRatio = 0;
    float Dir = 0;
    std::string Blood;
    std::string Sea;

    static const std::vector<FieldBinding<ScendData>>& Fields() {
        static const std::vector<FieldBinding<ScendData>> fields{
            Field<&ScendData::SceneID>("SceneID").Required(),
            Field<&ScendData::ATKMax>("ATKMax").Within(0, kMaxStrength),
            Field<&ScendData::Count>("Count").Within(0, 15),
            Field<&ScendData::AKRatio>("AKRatio").Within(0, 100),
            Field<&ScendData::Dir>("Dir").Within(0, 80),
            Field<&ScendData::Blood>("Blood"),
            Field<&ScendData::Sea>("Sea"),
        };
        return fields;
    }
};

// The creature table seen by name.
struct EnemyData : DataModel {
    static constexpr std::string_view kTableName = "EnemyData";
    int EnemyID = 0;
    int ATK = 0;
    std::string Name;
    std::string Des;
    int FleepRatio = 0;
    int Hp = 0;
    int AtkRatio = 0;

    static const std::vector<FieldBinding<EnemyData>>& Fields() {
        static const std::vector<FieldBinding<EnemyData>> fields{
            Field<&EnemyData::EnemyID>("EnemyID").Required(),
            Field<&EnemyData::ATK>("ATK").Within(0, kMaxStrength),
            Field<&EnemyData::Name>("Name"),
            Field<&EnemyData::Des>("Des"),
            Field<&EnemyData::FleepRatio>("FleepRatio").Within(0, 100),
            Field<&EnemyData::Hp>("Hp").Within(1, kMaxHp),
            Field<&EnemyData::AtkRatio>("AtkRatio").Within(0, 100),
        };
        return fields;
    }
};

}  // namespace reef
