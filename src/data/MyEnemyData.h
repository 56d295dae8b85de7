#pragma once
// One creature species, a row of "Datas/EnemyData" read by position: its
// strength class, health, value and the resources its body is built from.

#include <string>
#include <vector>

#include "src/data/FieldBinding.h"

namespace reef {

struct MyEnemyData {
    int id = 0;
    int atk = 0;
    // "<model folder>\<display name>"; the last backslash piece is shown on the preview panel.
    std::string name;
    std::string chineseName;
    int fleeRatio = 0;
    int attackRatio = 0;
    int maxHp = 0;
    // Only rows with this flag are spawned in a stage.
    bool bird = false;
    std::string describe;
    // Also the name of the creature's template under "EnemyPrefab/My/Examples/".
    std::string englishName;
    int money = 0;
    bool big = false;
    float size = 0;
    std::string img;
    std::string skin;
    std::string swim;
    float speed = 0;
    float modelsize = 0;

    // Column order of the file: entry i fills column i.
    static const std::vector<FieldBinding<MyEnemyData>>& Columns() {
        static const std::vector<FieldBinding<MyEnemyData>> columns{
            Field<&MyEnemyData::id>("id"),
            Field<&MyEnemyData::atk>("atk"),
            Field<&MyEnemyData::name>("name"),
            Field<&MyEnemyData::chineseName>("chineseName"),
            Field<&MyEnemyData::fleeRatio>("fleeRatio"),
            Field<&MyEnemyData::attackRatio>("attackRatio"),
            Field<&MyEnemyData::maxHp>("maxHp"),
            Field<&MyEnemyData::bird>("bird"),
            Field<&MyEnemyData::describe>("describe"),
            Field<&MyEnemyData::englishName>("englishName"),
            Field<&MyEnemyData::money>("money"),
            Field<&MyEnemyData::big>("big"),
            Field<&MyEnemyData::size>("size"),
            Field<&MyEnemyData::img>("img"),
            Field<&MyEnemyData::skin>("skin"),
            Field<&MyEnemyData::swim>("swim"),
            Field<&MyEnemyData::speed>("speed"),
            Field<&MyEnemyData::modelsize>("modelsize"),
        };
        return columns;
    }
};

}  // namespace reef
