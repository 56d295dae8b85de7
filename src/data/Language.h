#pragma once
// Interface languages: the engine's language numbers as the save record
// stores them (6 Chinese, 10 English), and which column of the localisation
// table serves each one.

#include <functional>
#include <string>

#include "src/data/DataModel.h"

namespace reef {

// The engine's language numbers that the localisation table tells apart.
enum class EngineLanguage : int {
    Arabic = 1,
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
};

enum class LanguageColumn { English, Germany, Korean, Chinese, Japanese, Arabic, Portugal, Russian };

// Any language without its own column reads English.
LanguageColumn ColumnForLanguage(int engineLanguage);
const std::string& TextInColumn(const LanguageData& row, LanguageColumn column);

// The player's language comes from the save record, which lives above this
// subsystem: its owner installs the source. Without one, a new record's
// language (Chinese) is assumed.
void SetPlayerLanguageSource(std::function<int()> source);
int PlayerLanguage();

}  // namespace reef
