#pragma once
// What LanguageManager needs of a label on screen: something that shows a
// text. Implemented by a component (a text widget or its adapter), so the
// manager can hold it by a handle that empties when the label is destroyed.

#include <string>

namespace reef {

class ILocalisedLabel {
public:
    virtual ~ILocalisedLabel() = default;
    virtual void SetLocalisedText(const std::string& text) = 0;
};

}  // namespace reef
