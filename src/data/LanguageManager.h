#pragma once
// Keeps every label that shows a localised text, so a change of language in
// the settings re-translates all of them at once. Lives for the whole process.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "src/core/Singleton.h"
#include "src/data/ILocalisedLabel.h"

namespace reef {

struct texdata {
    engine::Ref<ILocalisedLabel> tex;
    std::string id;
};

class LanguageManager : public Singleton<LanguageManager> {
public:
    using TextLookup = std::function<std::string(std::string_view id)>;

    // Registered labels by running number, in registration order.
    std::map<int, texdata> texlist;
    int index = 0;
    std::vector<int> DeleteList;

    // Registers a label under the next running number, which it returns. With an empty id the
    // label is a component that writes its own texts (names and numbers put together in code):
    // a change of language calls it with an empty text to write them again.
    int addtex(engine::Ref<ILocalisedLabel> tex, std::string id);
    // Sets every live label to its text again; drops those whose label is gone.
    void RenewAllTex();

    // Where texts come from; DataManager's GetLocalText when none is set.
    void SetTextLookup(TextLookup lookup) { lookup_ = std::move(lookup); }
    std::string Lookup(std::string_view id) const;

private:
    friend class Singleton<LanguageManager>;
    LanguageManager() = default;

    TextLookup lookup_;
};

}  // namespace reef
