/*
 * Shows the text for its id at start, then hands itself to the language manager, which can call
 * SetLocalisedText again later.
 */
#include "src/data/mTextAdd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/data/DataManager.h"
#include "src/data/LanguageManager.h"

namespace reef {

void mTextAdd::Start() {
    SetLocalisedText(DataManager::Instance()->GetLocalText(m_key));
    LanguageManager::Instance().addtex(engine::Ref<ILocalisedLabel>(this), m_key);
}

void mTextAdd::SetLocalisedText(const std::string& text) {
    if (auto* label = gameObject()->GetComponent<engine::Text>()) {
        label->SetText(text);
    } else {
        // Without a text widget the new text is dropped; the id helps find the object.
        engine::log::Error("mTextAdd on {} (text id \"{}\"): the object has no text widget", path(), m_key);
    }
}

}  // namespace reef
