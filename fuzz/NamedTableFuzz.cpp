// The named-column reader: any text as each of the five tables read by header name.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "src/data/DataModel.h"
#include "src/data/NamedTable.h"
#include "src/data/ReadCSV.h"

using namespace reef;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

// Reads the text twice over: first with the plain parser, whose table is checked for shape, then
// as each record type, whose numbers are checked for range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    DataLoadResult parsed;
    if (std::optional<NamedTable> table = ParseNamedTable(text, "fuzz", parsed)) {
        // The returned table and the result must agree: a table means no error, and no table means
        // one was recorded.
        REEF_FUZZ_CHECK(parsed.ok());
        REEF_FUZZ_CHECK(table->columns.size() <= ReadCSV::kMaxFields);
        for (const NamedRow& row : table->rows) {
            // A row may be shorter than the header but not longer. Under three columns, two cells
            // pass and four stop the run.
            REEF_FUZZ_CHECK(row.cells.size() <= table->columns.size());
        }
    } else {
        REEF_FUZZ_CHECK(!parsed.ok());
    }
    // The trophy, language and creature records are only read, to show that reading them ends
    // normally; stages and weapons are checked below.
    std::vector<TrophyData> trophies;
    std::vector<WeaponData> weapons;
    std::vector<LanguageData> texts;
    std::vector<ScendData> stages;
    std::vector<EnemyData> creatures;
    CreateFromText(text, "Datas/TrophyData", trophies);
    CreateFromText(text, "Datas/WeaponData", weapons);
    CreateFromText(text, "Datas/LanguageData", texts);
    CreateFromText(text, "Datas/ScendData", stages);
    CreateFromText(text, "Datas/EnemyData", creatures);
    // A text that yields no stages passes, as the loop has nothing to check.
    for (const ScendData& stage : stages) {
        REEF_FUZZ_CHECK(stage.Count >= 0 && stage.Count <= 15);
        REEF_FUZZ_CHECK(stage.Dir >= 0 && stage.Dir <= 80);
    }
    for (const WeaponData& gun : weapons) {
        REEF_FUZZ_CHECK(gun.Bullet >= 0 && gun.Bullet <= kMaxMagazine);
    }
    return 0;
}
