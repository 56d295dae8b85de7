/*
 * Sends pointer events to a UIEventListener and checks which subscribed methods run, and in what
 * order. Menu plays the screen: its methods are wrapped in UIEventProxy, added to one of the
 * relay's events, and note the name of the object passed to them. GET comes first in each test, as
 * it supplies the relay that the handlers are attached to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "src/core/UIEventListener.h"

using namespace reef;
using testing::ElementsAre;

namespace {

struct Menu {
    // Holds one entry per call; the "other:" prefix shows which of the two methods made it.
    std::vector<std::string> clicks;
    void OnButton(engine::GameObject* go) { clicks.push_back(go->name()); }
    void OnOther(engine::GameObject* go) { clicks.push_back("other:" + go->name()); }
};

TEST(UIEventListenerTest, OneRelayPerObjectRelaysEachPointerEvent) {
    engine::World world;
    engine::GameObject* button = world.CreateGameObject("btn_Stage");
    UIEventListener* relay = UIEventListener::GET(button);
    EXPECT_EQ(UIEventListener::GET(button), relay);
    EXPECT_EQ(button->GetComponents<UIEventListener>().size(), 1u);

    Menu menu;
    relay->OnClick += UIEventProxy(&menu, &Menu::OnButton);
    relay->OnMouseDown += UIEventProxy(&menu, &Menu::OnOther);
    engine::PointerEventData data;
    engine::ExecutePointerEvent<engine::IPointerDownHandler>(button, [&](auto& h) { h.OnPointerDown(data); });
    engine::ExecutePointerEvent<engine::IPointerClickHandler>(button,
                                                              [&](auto& h) { h.OnPointerClick(data); });
    // Events with no handler do nothing.
    engine::ExecutePointerEvent<engine::IPointerExitHandler>(button, [&](auto& h) { h.OnPointerExit(data); });
    // The entries follow the order of the events, down before click, and the exit event adds none.
    EXPECT_THAT(menu.clicks, ElementsAre("other:btn_Stage", "btn_Stage"));

    // This proxy is a new object, so removal has to match on target and method, not on identity.
    // The later click then leaves the count at 2.
    relay->OnClick -= UIEventProxy(&menu, &Menu::OnButton);
    engine::ExecutePointerEvent<engine::IPointerClickHandler>(button,
                                                              [&](auto& h) { h.OnPointerClick(data); });
    EXPECT_EQ(menu.clicks.size(), 2u);
}

TEST(UIEventListenerTest, DesOnClickEventRemovesEveryHandlerAndIsSafeWhenEmpty) {
    engine::World world;
    engine::GameObject* button = world.CreateGameObject("b");
    UIEventListener* relay = UIEventListener::GET(button);
    relay->DesOnClickEvent();
    Menu menu;
    relay->OnClick += UIEventProxy(&menu, &Menu::OnButton);
    relay->OnClick += UIEventProxy(&menu, &Menu::OnOther);
    relay->DesOnClickEvent();
    engine::PointerEventData data;
    relay->OnPointerClick(data);
    EXPECT_TRUE(menu.clicks.empty());
    EXPECT_EQ(UIEventListener::GET(nullptr), nullptr);
}

}  // namespace
