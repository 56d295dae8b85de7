/*
 * Gives interface tests a world that runs without a window. A test describes its tree with Node,
 * hands it to BuildCanvas, looks objects up by path, sends input through ui and advances time with
 * Frames.
 */
#pragma once
// A headless world with the interface types registered and a 1280x720 screen;
// trees are built from the same documents prefabs use.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    // The types must be registered before any document naming them is instantiated. Printing is a
    // setting outside the fixture, so the destructor turns it back on.
    UiFixture() {
        log::SetPrinting(false);
        RegisterUiTypes(world.registry());
        driver = std::make_unique<HeadlessDriver>(world);
        driver->clickWidget = ClickWidget;
        ui = &world.Service<UiSystem>();
    }
    ~UiFixture() override { log::SetPrinting(true); }

    // A root canvas named "UICanvas" holding `children` (object documents).
    GameObject* BuildCanvas(const Json& children, const Json& extraComponents = Json::array()) {
        Json components = {{{"type", "RectTransform"}}, {{"type", "Canvas"}}};
        for (const auto& c : extraComponents) {
            components.push_back(c);
        }
        Json doc = {{"name", "UICanvas"}, {"components", components}, {"children", children}};
        // With no parent the canvas is a root object, so lookup paths begin with "UICanvas".
        return world.InstantiateDocument(doc, nullptr, "test canvas");
    }

    // An object document with a rect (anchors, size, position) and more components.
    static Json Node(const std::string& name, glm::vec2 pos, glm::vec2 size, Json components = Json::array(),
                     Json children = Json::array()) {
        Json rect = {
            {"type", "RectTransform"}, {"anchoredPosition", {pos.x, pos.y}}, {"sizeDelta", {size.x, size.y}}};
        // The rect goes first, so components[0] of a node is its RectTransform; the slider test
        // relies on this to change anchors.
        Json all = Json::array({rect});
        for (const auto& c : components) {
            all.push_back(c);
        }
        return {{"name", name}, {"components", all}, {"children", children}};
    }

    // Null means either that nothing was found at the path or that the object has no
    // RectTransform.
    RectTransform* Rect(const std::string& path) {
        GameObject* go = world.Find(path);
        return go != nullptr ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    }
    template <typename T>
    T* Get(const std::string& path) {
        GameObject* go = world.Find(path);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    // The path must name an object with a rect, as the result is not checked for null here.
    glm::vec2 CentreOf(const std::string& path) {
        RectTransform* rt = Rect(path);
        return rt->LocalToScreen(rt->rect().center());
    }
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }

    // Declared before the driver, which is built on it, so that it is destroyed after it. The ui
    // pointer refers to a service of this world and owns nothing.
    World world;
    std::unique_ptr<HeadlessDriver> driver;
    UiSystem* ui = nullptr;
};

}  // namespace engine::test
