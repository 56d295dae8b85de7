#pragma once
// One stage, a row of "Datas/ScendData" read by position (or generated past
// the end of the table): how many creatures, how strong, how far away, where.

#include <string>
#include <vector>

#include "src/data/FieldBinding.h"
#include "src/data/TableLimits.h"

namespace reef {

struct MySceneData {
    int id = 0;
    // Largest creature atk this stage may spawn.
    int atkMax = 0;
    // Creatures spawned at stage start.
    int count = 0;
    int atkRatio = 0;
    // Distance from the stand at which creatures are placed, in units.
    float dir = 0;
    // Trophy granted when the stage is won; 0 for none.
    int TrophyLevel = 0;
    // The stage scene is "场景" followed by this number.
    int Scene = 0;
    // 1-based index of the player's stand among the scene's stand points.
    int pointIndex = 0;
    // Factor from the summed value of the spawned creatures to the stage target.
    float scorebasescale = 0;
    std::string Opendata;
    std::string Sea;
    int Chapter = 0;
    // Not in the file: 5 for table rows, 10 for generated ones.
    int RateLevel = 0;

    static const std::vector<FieldBinding<MySceneData>>& Columns() {
        static const std::vector<FieldBinding<MySceneData>> columns{
            Field<&MySceneData::id>("id"),
            Field<&MySceneData::atkMax>("atkMax").Within(0, kMaxStrength),
            // The table's generated stages stop at 15 creatures; so do its own rows.
            Field<&MySceneData::count>("count").Within(0, 15),
            Field<&MySceneData::atkRatio>("atkRatio").Within(0, 100),
            Field<&MySceneData::dir>("dir").Within(0, 80),
            Field<&MySceneData::TrophyLevel>("TrophyLevel").Within(0, kMaxStageId),
            Field<&MySceneData::Scene>("Scene").Within(1, 999),
            Field<&MySceneData::pointIndex>("pointIndex").Within(1, 99),
            Field<&MySceneData::scorebasescale>("scorebasescale").Within(0.01, 100),
            Field<&MySceneData::Opendata>("Opendata"),
            Field<&MySceneData::Sea>("Sea"),
            Field<&MySceneData::Chapter>("Chapter").Within(0, kMaxStageId),
        };
        return columns;
    }
};

}  // namespace reef
