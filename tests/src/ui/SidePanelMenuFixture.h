#pragma once
// A home screen for the side panels: the main menu controller with a flag list
// and the name and rank displays, the pop-up canvas, and the panels made from
// their shipped templates.

#include <string>

#include "UiPanelFixture.h"
#include "engine/ui/Text.h"
#include "src/GameTypes.h"
#include "src/data/mTextAdd.h"
#include "src/ui/SidePanelTypes.h"
#include "src/ui/UIController.h"
#include "src/ui/UIManager.h"

namespace reef::test {

class SidePanelMenuFixture : public UiPanelFixture {
protected:
    SidePanelMenuFixture() : UiPanelFixture(Templates::ShippedOnly) {
        // As the game runs: texts in the save's language, sounds at the save's volumes.
        InstallGameHooks();
        RegisterSidePanelTypes(world.registry());
        // The templates' labels carry their text ids.
        world.registry().Add<mTextAdd>("mTextAdd");
        BuildCanvas();
        auto label = [](const char* name) {
            return engine::Json{{"name", name},
                                {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
        };
        engine::Json doc = {
            {"name", "Menu"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Canvas"}},
              {{"type", "UIController"},
               {"list_County", {"flag/a", "flag/b", "flag/c", "flag/d"}},
               {"image_Country", "flag"},
               {"text_PlayerName", "name"},
               {"text_Rank", "rank"},
               {"Strength", "strength"},
               {"StrengthTime", "strengthTime"}}}},
            {"children",
             {{{"name", "flag"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
              label("name"),
              label("rank"),
              label("strength"),
              label("strengthTime")}}};
        menu = world.InstantiateDocument(doc, nullptr, "test menu")->GetComponent<UIController>();
        Frames(1);
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = world.Find(path);
        return go != nullptr ? go->GetComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    template <typename T>
    T* Open(UIPanelType type) {
        UIManager::Instance()->PushPanel(type);
        Frames(2);
        return dynamic_cast<T*>(UIManager::Instance()->GetUI(type));
    }
    void Close(UIBase* panel) {
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        Frames(20);
    }

    UIController* menu = nullptr;
};

}  // namespace reef::test
