#pragma once
// A home screen for the side panels: the main menu controller with a flag list
// and the name and rank displays, the pop-up canvas, and the panels made from
// their shipped templates.

#include <string>

#include <optional>

#include "UiPanelFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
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
    // The first point of a coarse grid where `card` itself is what a press meets.
    std::optional<glm::vec2> BareSpotOn(engine::GameObject* card) {
        auto& ui = world.Service<engine::UiSystem>();
        for (int y = 0; y < world.screen().height; y += 16) {
            for (int x = 0; x < world.screen().width; x += 16) {
                const glm::vec2 at{static_cast<float>(x), static_cast<float>(y)};
                if (ui.Raycast(at) == card) {
                    return at;
                }
            }
        }
        return std::nullopt;
    }
    void Press(glm::vec2 at) {
        auto& ui = world.Service<engine::UiSystem>();
        ui.InjectPress(at);
        ui.InjectRelease(at);
        Frames(1);
    }
    void Close(UIBase* panel) {
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        Frames(20);
    }

    UIController* menu = nullptr;
};

}  // namespace reef::test
