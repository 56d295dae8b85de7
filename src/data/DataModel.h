#pragma once
// Records read by DataManager by header name. Each names its file
// ("Datas/" + kTableName) and lists its fields, named as the header names
// its columns; columns without a field are ignored.

#include <string>
#include <string_view>
#include <vector>

#include "src/data/FieldBinding.h"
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
            Field<&TrophyData::Id>("Id"),
            Field<&TrophyData::Time>("Time"),
            Field<&TrophyData::Money>("Money"),
            Field<&TrophyData::FishId>("FishId"),
        };
        return fields;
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
            Field<&WeaponData::Id>("Id"),         Field<&WeaponData::Name>("Name"),
            Field<&WeaponData::Bullet>("Bullet"), Field<&WeaponData::Power>("Power"),
            Field<&WeaponData::Money>("Money"),   Field<&WeaponData::Adget>("Adget"),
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
            Field<&LanguageData::Id>("Id"),           Field<&LanguageData::English>("English"),
            Field<&LanguageData::Germany>("Germany"), Field<&LanguageData::Korean>("Korean"),
            Field<&LanguageData::Chinese>("Chinese"), Field<&LanguageData::Japanese>("Japanese"),
            Field<&LanguageData::Arabic>("Arabic"),   Field<&LanguageData::Portugal>("Portugal"),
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
            Field<&ScendData::SceneID>("SceneID"), Field<&ScendData::ATKMax>("ATKMax"),
            Field<&ScendData::Count>("Count"),     Field<&ScendData::AKRatio>("AKRatio"),
            Field<&ScendData::Dir>("Dir"),         Field<&ScendData::Blood>("Blood"),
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
            Field<&EnemyData::EnemyID>("EnemyID"),
            Field<&EnemyData::ATK>("ATK"),
            Field<&EnemyData::Name>("Name"),
            Field<&EnemyData::Des>("Des"),
            Field<&EnemyData::FleepRatio>("FleepRatio"),
            Field<&EnemyData::Hp>("Hp"),
            Field<&EnemyData::AtkRatio>("AtkRatio"),
        };
        return fields;
    }
};

}  // namespace reef
