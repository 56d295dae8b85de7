#pragma once
// An editable line of text (the player's name). Typed text reaches the
// selected field through UiSystem::TypeText; content type and character limit
// filter it as it arrives. While selected, a caret blinks after the text.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0 means no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text through the same filter as typing, and tells listeners.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    // Editing entry points, used while the field is selected.
    void AppendText(const std::string& typed);
    void Backspace();
    void Submit();
    bool isFocused() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void Update() override;

    // Seconds of real time the caret is shown, then hidden.
    static constexpr double kCaretBlinkSeconds = 0.5;

    static void Reflect(TypeBuilder<InputField>& t);

private:
    std::string Filter(const std::string& current, const std::string& typed) const;
    void UpdateLabel();
    std::string text_;
    bool caretShown_ = false;
    double caretClock_ = 0;
};

template <>
struct EnumNames<InputField::ContentType> {
    static constexpr std::array<std::pair<const char*, InputField::ContentType>, 6> names{{
        {"standard", InputField::ContentType::Standard},
        {"integerNumber", InputField::ContentType::IntegerNumber},
        {"decimalNumber", InputField::ContentType::DecimalNumber},
        {"alphanumeric", InputField::ContentType::Alphanumeric},
        {"name", InputField::ContentType::Name},
        {"password", InputField::ContentType::Password},
    }};
};
REEF_UI_NAMED_ENUM_IO(InputField::ContentType);

}  // namespace engine
