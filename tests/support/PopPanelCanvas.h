#pragma once
// The canvas pop-up panels are pushed onto: "UICanvas/bg/PopPanel", with the
// background and the pop-up parent stretched over the whole screen.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace reef::test {

inline engine::GameObject* BuildPopPanelCanvas(engine::World& world) {
    engine::Json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}};
    engine::Json doc = {{"name", "UICanvas"},
                        {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                        {"children",
                         {{{"name", "bg"},
                           {"components", {stretch}},
                           {"children", {{{"name", "PopPanel"}, {"components", {stretch}}}}}}}}};
    return world.InstantiateDocument(doc, nullptr, "test canvas");
}

}  // namespace reef::test
