#pragma once
// One creature species, a row of "Datas/EnemyData" read by position: its
// strength class, health, value and the resources its body is built from.

#include <string>
#include <vector>

#include "src/data/FieldBinding.h"
#include "src/data/TableLimits.h"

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
            Field<&MyEnemyData::atk>("atk").Within(0, kMaxStrength),
            Field<&MyEnemyData::name>("name"),
            Field<&MyEnemyData::chineseName>("chineseName"),
            Field<&MyEnemyData::fleeRatio>("fleeRatio").Within(0, 100),
            Field<&MyEnemyData::attackRatio>("attackRatio").Within(0, 100),
            Field<&MyEnemyData::maxHp>("maxHp").Within(1, kMaxHp),
            Field<&MyEnemyData::bird>("bird"),
            Field<&MyEnemyData::describe>("describe"),
            Field<&MyEnemyData::englishName>("englishName"),
            Field<&MyEnemyData::money>("money").Within(0, kMaxCreatureValue),
            Field<&MyEnemyData::big>("big"),
            Field<&MyEnemyData::size>("size").Within(0.01, 100),
            Field<&MyEnemyData::img>("img"),
            Field<&MyEnemyData::skin>("skin"),
            Field<&MyEnemyData::swim>("swim"),
            Field<&MyEnemyData::speed>("speed").Within(0, 100),
            Field<&MyEnemyData::modelsize>("modelsize").Within(0.01, 100),
        };
        return columns;
    }
};

}  // namespace reef
