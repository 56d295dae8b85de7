#pragma once
// The save record's JSON form: one object, no indentation, members in the
// record's order. Reading treats the text as outside input and repairs it.

#include <memory>
#include <string>
#include <string_view>

#include "src/save/SaveData.h"

namespace reef {

struct SaveReadResult {
    std::unique_ptr<SaveData> record;  // null when the text is unusable
    std::string error;                 // why it is unusable
    // Something in the file could not be kept (a bad value, a dropped pair):
    // the caller keeps a copy of the file so nothing is lost for good.
    bool lossy = false;
};

class SaveCodec {
public:
    static std::string ToText(const SaveData& record);
    // `where` names the source in log lines (the file path).
    static SaveReadResult FromText(std::string_view text, const std::string& where);
};

}  // namespace reef
