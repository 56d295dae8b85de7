// The positional table reader: split, clean and cut any text into rows, then
// fill the creature, stage and weapon records from it.
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "src/data/MyEnemyData.h"
#include "src/data/MySceneData.h"
#include "src/data/MyWeaponData.h"
#include "src/data/PositionalRows.h"

using namespace reef;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

// Cuts the text with a window taken from the input, then parses the same text as three kinds of
// record and checks the ranges of their fields.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Three bytes are needed for the window; the table after them may be empty.
    if (size < 3) {
        return 0;
    }
    // The first bytes choose the window of the full form; the rest is the table.
    const int startRow = data[0] % 8;
    // A remainder of 0 becomes -1, meaning no end: a byte of 32 gives -1 and 21 gives row 5. The
    // end may fall before startRow, which the reader must also withstand.
    const int endRow = data[1] % 16 == 0 ? -1 : data[1] % 16;
    const int endColumn = data[2] % 32 == 0 ? -1 : data[2] % 32;
    const std::string_view text = fuzz::AsText(data + 3, size - 3);
    // The top bit of the first byte sets the flag without touching the start row: 0x83 gives row 3
    // with the flag on.
    for (const auto& row : ReadCSV::Read(text, startRow, 0, endRow, endColumn, (data[0] & 0x80) != 0)) {
        // With an end column set, each row has exactly that many fields, however many the text
        // held.
        REEF_FUZZ_CHECK(endColumn < 0 || row.size() == static_cast<size_t>(endColumn));
        REEF_FUZZ_CHECK(row.size() <= ReadCSV::kMaxFields);
        for (const std::string& field : row) {
            for (char c : field) {
                // Where char is signed, bytes above 127 would be negative and fail the test
                // against 32, so UTF-8 text needs this cast.
                const auto code = static_cast<unsigned char>(c);
                REEF_FUZZ_CHECK(code >= 32 && code != 127 && c != ',');
            }
        }
    }
    DataLoadResult result;
    for (const MySceneData& stage : ParsePositionalRows<MySceneData>("Datas/ScendData", text, result)) {
        REEF_FUZZ_CHECK(stage.count >= 0 && stage.count <= 15);
        REEF_FUZZ_CHECK(stage.dir >= 0 && stage.dir <= 80);
        // These two start at 1, unlike the count and direction, where 0 is allowed.
        REEF_FUZZ_CHECK(stage.pointIndex >= 1 && stage.Scene >= 1);
    }
    for (const MyWeaponData& gun : ParsePositionalRows<MyWeaponData>("Datas/WeaponData", text, result)) {
        REEF_FUZZ_CHECK(gun.bulletCount >= 0 && gun.bulletCount <= kMaxMagazine);
        REEF_FUZZ_CHECK(gun.power >= 0 && gun.power <= kMaxPower);
    }
    for (const MyEnemyData& fish : ParsePositionalRows<MyEnemyData>("Datas/EnemyData", text, result)) {
        REEF_FUZZ_CHECK(fish.money >= 0 && fish.money <= kMaxCreatureValue);
        // A creature may be worth nothing but must have at least one hit point.
        REEF_FUZZ_CHECK(fish.maxHp >= 1 && fish.maxHp <= kMaxHp);
    }
    return 0;
}
