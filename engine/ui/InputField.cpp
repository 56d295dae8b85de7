/*
 * Holds the edited string in text_ and mirrors it into a label. New text passes through Filter,
 * then the label is refreshed, and only then are listeners told, so they find both already up to
 * date. Focus is not stored here: UiSystem's selected object decides it, and Update turns it into
 * a blinking caret that exists only in the label.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::Reflect(TypeBuilder<InputField>& t) {
    ReflectSelectable(t);
    // The text setter filters by the contentType and characterLimit held at that moment, so both
    // must be in place before it runs.
    t.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Property<std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& v) { f.SetTextWithoutNotify(v); });
}

// Each typed character is judged against what was accepted before it. For DecimalNumber, "12" plus
// "-3.4.5" gives "123.45": the minus is not first and the second point is a repeat.
std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::u32string have = DecodeUtf8(current);
    std::u32string add = DecodeUtf8(typed);
    for (char32_t c : add) {
        // Rejected characters do not use up the limit, and current text already over it is kept,
        // not cut.
        if (characterLimit > 0 && have.size() >= static_cast<size_t>(characterLimit)) {
            break;
        }
        bool digit = c >= U'0' && c <= U'9';
        bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        bool ok = false;
        switch (contentType) {
            case ContentType::Standard:
            case ContentType::Password:
                ok = c >= 0x20 && c != 0x7F && c != 0xFFFD;
                break;
            case ContentType::IntegerNumber:
                ok = digit || (c == U'-' && have.empty());
                break;
            case ContentType::DecimalNumber:
                ok = digit || (c == U'-' && have.empty()) ||
                     (c == U'.' && have.find(U'.') == std::u32string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = digit || letter;
                break;
            case ContentType::Name:
                // Letters of any script and single spaces between words.
                ok = (c >= 0x20 && c != 0x7F && c != 0xFFFD && !digit) &&
                     !(c == U' ' && (have.empty() || have.back() == U' '));
                break;
        }
        if (ok) {
            have.push_back(c);
        }
    }
    return EncodeUtf8(have);
}

void InputField::SetText(const std::string& value) {
    std::string filtered = Filter("", value);
    // Text that filters to the same value raises no event.
    if (filtered == text_) {
        UpdateLabel();
        return;
    }
    text_ = filtered;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Filter("", value);
    UpdateLabel();
}

void InputField::AppendText(const std::string& typed) {
    if (!IsInteractable()) {
        return;
    }
    std::string next = Filter(text_, typed);
    if (next != text_) {
        text_ = next;
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) {
        return;
    }
    // Removes a whole code point; dropping one byte would leave broken UTF-8 after a character
    // such as é.
    std::u32string t = DecodeUtf8(text_);
    t.pop_back();
    text_ = EncodeUtf8(t);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Submit() {
    // Listeners run while the field is still selected. The selection is compared afterwards, so
    // one that a listener moved elsewhere is left alone.
    onEndEdit.Invoke(text_);
    auto& ui = world().Service<UiSystem>();
    if (ui.currentSelectedGameObject() == gameObject()) {
        ui.SetSelectedGameObject(nullptr);
    }
}

bool InputField::isFocused() const {
    auto* ui = world().FindService<UiSystem>();
    return ui != nullptr && ui->currentSelectedGameObject() == gameObject();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        world().Service<UiSystem>().SetSelectedGameObject(gameObject());
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::Update() {
    Selectable::Update();
    const bool focused = isFocused() && IsInteractable();
    bool shown = false;
    if (focused) {
        caretClock_ += time().unscaledDeltaTime;
        // One cycle lasts 1 second: a clock of 0.3 shows the caret, 0.7 hides it and 1.2 shows it
        // again.
        shown = std::fmod(caretClock_, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    } else {
        // Restarting at zero makes the caret visible at once on the next focus.
        caretClock_ = 0;
    }
    if (shown != caretShown_) {
        caretShown_ = shown;
        UpdateLabel();
    }
}

void InputField::UpdateLabel() {
    // Masking counts code points, not bytes, so an accented letter gives one star.
    if (Text* label = textComponent.get()) {
        std::string shown =
            contentType == ContentType::Password ? std::string(DecodeUtf8(text_).size(), '*') : text_;
        if (caretShown_) {
            shown += "|";
        }
        label->SetText(shown);
    }
    if (Graphic* p = placeholder.get()) {
        // The placeholder gives way to the caret as soon as the field is chosen.
        p->SetEnabled(text_.empty() && !caretShown_);
    }
}

}  // namespace engine
