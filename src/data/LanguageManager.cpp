/*
 * Hands out running numbers to labels and, on renewal, pushes fresh text to each live one,
 * preferring an installed lookup to DataManager.
 */
#include "src/data/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/data/DataManager.h"

namespace reef {

int LanguageManager::addtex(engine::Ref<ILocalisedLabel> tex, std::string id) {
    const int number = index++;
    texlist[number] = texdata{std::move(tex), std::move(id)};
    return number;
}

std::string LanguageManager::Lookup(std::string_view id) const {
    if (lookup_) {
        return lookup_(id);
    }
    // With no world running the id itself is returned, so a label shows its key instead of
    // nothing.
    if (engine::World::Current() == nullptr) {
        engine::log::Error("LanguageManager: text \"{}\" asked for with no world running", id);
        return std::string(id);
    }
    return DataManager::Instance()->GetLocalText(id);
}

void LanguageManager::RenewAllTex() {
    DeleteList.clear();
    for (auto& [number, data] : texlist) {
        engine::log::Info("LanguageManager: label {}", number);
        if (!data.tex) {
            // Erasing here would invalidate the iterator the loop stands on, so dead numbers wait
            // for the second loop.
            DeleteList.push_back(number);
            continue;
        }
        data.tex->SetLocalisedText(data.id.empty() ? std::string() : Lookup(data.id));
    }
    for (int number : DeleteList) {
        texlist.erase(number);
    }
}

}  // namespace reef
