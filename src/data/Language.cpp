/*
 * Maps the player's engine language number to a column of the localisation table and picks that
 * column's text from a row. The number comes from a callback installed through
 * SetPlayerLanguageSource, and English serves as the fallback column.
 */
#include "src/data/Language.h"

namespace reef {

namespace {

// Being local to the function, the static is built on first use, so a source can be installed even
// during static initialisation elsewhere.
std::function<int()>& LanguageSource() {
    static std::function<int()> source;
    return source;
}

}  // namespace

LanguageColumn ColumnForLanguage(int engineLanguage) {
    // The enum has int as its underlying type, so casting an unlisted number such as 99 is well
    // defined and lands in the default case.
    switch (static_cast<EngineLanguage>(engineLanguage)) {
        case EngineLanguage::Arabic:
            return LanguageColumn::Arabic;
        case EngineLanguage::Chinese:
        case EngineLanguage::ChineseSimplified:
            return LanguageColumn::Chinese;
        case EngineLanguage::German:
            return LanguageColumn::Germany;
        case EngineLanguage::Japanese:
            return LanguageColumn::Japanese;
        case EngineLanguage::Korean:
            return LanguageColumn::Korean;
        case EngineLanguage::Portuguese:
            return LanguageColumn::Portugal;
        case EngineLanguage::Russian:
            return LanguageColumn::Russian;
        default:
            return LanguageColumn::English;
    }
}

const std::string& TextInColumn(const LanguageData& row, LanguageColumn column) {
    switch (column) {
        case LanguageColumn::Germany:
            return row.Germany;
        case LanguageColumn::Korean:
            return row.Korean;
        case LanguageColumn::Chinese:
            return row.Chinese;
        case LanguageColumn::Japanese:
            return row.Japanese;
        case LanguageColumn::Arabic:
            return row.Arabic;
        case LanguageColumn::Portugal:
            return row.Portugal;
        case LanguageColumn::Russian:
            return row.Russian;
        case LanguageColumn::English:
            break;
    }
    return row.English;
}

void SetPlayerLanguageSource(std::function<int()> source) {
    LanguageSource() = std::move(source);
}

int PlayerLanguage() {
    const auto& source = LanguageSource();
    // Calling an empty std::function would throw, hence the test first.
    return source ? source() : static_cast<int>(EngineLanguage::Chinese);
}

}  // namespace reef
