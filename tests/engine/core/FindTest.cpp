/*
 * Checks the lookups by name, path, tag, type and interface on one small tree that is rebuilt for
 * each test. World searches skip inactive objects unless told otherwise, while a transform's own
 * Find does not. Expected counts come from the two Panels under `bg`, one active and one hidden,
 * so a change to the tree changes many numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Panel : Component {};
class IShootable {
public:
    virtual ~IShootable() = default;
};
struct Fish : Component, IShootable {};

class FindTest : public ::testing::Test {
protected:
    // The tree is UICanvas > bg > PopPanel and Hidden, with `fish` as a second root. Hidden gets
    // its Panel and tag before it is switched off, so only its inactive state can keep it out of a
    // result.
    void SetUp() override {
        canvas = world.CreateGameObject("UICanvas");
        bg = world.CreateGameObject("bg", canvas->transform());
        pop = world.CreateGameObject("PopPanel", bg->transform());
        pop->AddComponent<Panel>();
        hidden = world.CreateGameObject("Hidden", bg->transform());
        hidden->AddComponent<Panel>();
        hidden->SetTag("rock");
        hidden->SetActive(false);
        fish = world.CreateGameObject("fish");
        fish->SetTag("Bird");
        fish->AddComponent<Fish>();
    }
    World world;
    GameObject *canvas, *bg, *pop, *hidden, *fish;
};

TEST_F(FindTest, ByNameAndPathActiveOnly) {
    EXPECT_EQ(world.Find("PopPanel"), pop);
    EXPECT_EQ(world.Find("UICanvas/bg/PopPanel"), pop);
    EXPECT_EQ(world.Find("/UICanvas/bg"), bg);
    EXPECT_EQ(world.Find("bg/PopPanel"), nullptr);  // a path starts at a root
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.Find("UICanvas/bg/Hidden"), nullptr);
    // The transform's own search reaches inactive children.
    EXPECT_EQ(canvas->transform()->Find("bg/Hidden"), hidden->transform());
}

TEST_F(FindTest, ByTag) {
    EXPECT_EQ(world.FindWithTag("Bird"), fish);
    EXPECT_EQ(world.FindWithTag("rock"), nullptr);
    // The tag was there all along; activating the object is enough to make it findable.
    hidden->SetActive(true);
    EXPECT_EQ(world.FindGameObjectsWithTag("rock").size(), 1u);
}

TEST_F(FindTest, ByTypeAndInterfaceWithOrWithoutInactive) {
    EXPECT_EQ(world.FindObjectsOfType<Panel>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Panel>(true).size(), 2u);
    EXPECT_NE(world.FindObjectOfType<IShootable>(), nullptr);
    // The Fish pointer is converted to its IShootable base for the comparison, so both sides are
    // the same address.
    EXPECT_EQ(fish->GetComponent<IShootable>(), fish->GetComponent<Fish>());
}

TEST_F(FindTest, ComponentsInChildrenAndParents) {
    EXPECT_EQ(canvas->GetComponentInChildren<Panel>(), pop->GetComponent<Panel>());
    EXPECT_EQ(canvas->GetComponentsInChildren<Panel>().size(), 1u);
    EXPECT_EQ(canvas->GetComponentsInChildren<Panel>(true).size(), 2u);
    pop->SetActive(false);
    // Both Panels are inactive now, so only the search that includes inactive objects finds one.
    EXPECT_EQ(canvas->GetComponentInChildren<Panel>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Panel>(true), nullptr);
    GameObject* leaf = world.CreateGameObject("leaf", bg->transform());
    // PopPanel and Hidden are siblings of `leaf`, not ancestors, so their Panels do not count.
    EXPECT_EQ(leaf->GetComponentInParent<Panel>(), nullptr);
    Panel* onBg = bg->AddComponent<Panel>();
    EXPECT_EQ(leaf->GetComponentInParent<Panel>(), onBg);
}

TEST_F(FindTest, AddAndRemoveComponentsAtRunTime) {
    auto* extra = fish->AddComponent<Panel>();
    EXPECT_EQ(fish->GetComponents<Component>().size(), 3u);  // transform, fish, panel
    // Takes effect at once, so no frame is run before the check.
    world.DestroyImmediate(extra);
    EXPECT_EQ(fish->GetComponent<Panel>(), nullptr);
}

}  // namespace
