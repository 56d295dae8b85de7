#pragma once
// A label that carries a text id: shows the localised text when first
// enabled and registers with LanguageManager, so a language change
// re-translates it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "src/data/ILocalisedLabel.h"

namespace reef {

class mTextAdd : public engine::Component, public ILocalisedLabel {
public:
    std::string m_key;

    static void Reflect(engine::TypeBuilder<mTextAdd>& t) { t.Field("m_key", &mTextAdd::m_key); }

    void Start() override;
    // Writes into the text widget on the same object.
    void SetLocalisedText(const std::string& text) override;
};

}  // namespace reef
