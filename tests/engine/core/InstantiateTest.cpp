#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing_support::kStep;

namespace {

struct Label : Component {
    std::string text;
    int size = 10;
    glm::vec4 color{1.0f};
    static void Reflect(TypeBuilder<Label>& t) {
        t.Field("text", &Label::text).Field("size", &Label::size).Field("color", &Label::color);
    }
};

struct Panel : Component {
    Ref<Label> title;
    Ref<GameObject> content;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> items;
    float speed = 1;
    static void Reflect(TypeBuilder<Panel>& t) {
        t.Field("title", &Panel::title)
            .Field("content", &Panel::content)
            .Field("outside", &Panel::outside)
            .Field("items", &Panel::items)
            .Field("speed", &Panel::speed);
    }
};

struct Special : Panel {
    bool fancy = false;
    static void Reflect(TypeBuilder<Special>& t) { t.Base<Panel>().Field("fancy", &Special::fancy); }
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.registry().Add<Label>("Label");
        world.registry().Add<Panel>("Panel");
    }
    World world;
    const Json panelDoc = Json::parse(R"({
        "name": "TipsPanel", "tag": "ui", "layer": 5,
        "components": [
            {"type": "Transform", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
            {"type": "Panel", "title": "bg/content/text", "content": "bg/content", "items": ["bg", "bg/content"],
             "speed": 2.5}
        ],
        "children": [{"name": "bg", "children": [{"name": "content", "children": [
            {"name": "text", "components": [{"type": "Label", "text": "你好", "size": 28, "color": "#1d3b5cE6"}]}
        ]}]}]
    })");
};

TEST_F(InstantiateTest, DocumentSetsFieldsAndInternalReferences) {
    GameObject* root = world.InstantiateDocument(panelDoc);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "ui");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_FLOAT_EQ(root->transform()->localPosition().y, 2.0f);
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->speed, 2.5f);
    ASSERT_TRUE(panel->title);
    EXPECT_EQ(panel->title->text, "你好");
    EXPECT_EQ(panel->title->size, 28);
    EXPECT_NEAR(panel->title->color.a, 0xE6 / 255.0f, 1e-6f);
    EXPECT_EQ(panel->content->name(), "content");
    ASSERT_EQ(panel->items.size(), 2u);
    EXPECT_EQ(panel->items[0]->name(), "bg");
}

TEST_F(InstantiateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outsider = world.CreateGameObject("outsider");
    GameObject* original = world.InstantiateDocument(panelDoc);
    original->GetComponent<Panel>()->outside = Ref<GameObject>(outsider);
    original->GetComponent<Panel>()->title->text = "changed at run time";

    GameObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    auto* panel = copy->GetComponent<Panel>();
    EXPECT_EQ(panel->title->text, "changed at run time");
    EXPECT_TRUE(panel->title->transform()->IsChildOf(copy->transform()));
    EXPECT_TRUE(panel->content->transform()->IsChildOf(copy->transform()));
    EXPECT_EQ(panel->outside.get(), outsider);
    EXPECT_EQ(panel->items[1].get(), panel->content.get());
    EXPECT_EQ(copy->transform()->position(), original->transform()->position());
}

TEST_F(InstantiateTest, DuplicateSiblingNamesStillRemapExactly) {
    GameObject* root = world.CreateGameObject("root");
    world.CreateGameObject("row", root->transform());
    GameObject* second = world.CreateGameObject("row", root->transform());
    auto* panel = root->AddComponent<Panel>();
    panel->content = Ref<GameObject>(second);
    GameObject* copy = world.Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Panel>()->content.get(), copy->transform()->GetChild(1)->gameObject());
}

TEST_F(InstantiateTest, CopyAtPlaceAndUnderParent) {
    GameObject* original = world.InstantiateDocument(panelDoc);
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* placed = world.Instantiate(original, glm::vec3(5, 6, 7), Transform::QuatFromEuler({0, 0, 0}),
                                           parent->transform());
    EXPECT_EQ(placed->transform()->parent(), parent->transform());
    EXPECT_NEAR(placed->transform()->position().x, 5.0f, 1e-4f);
}

TEST_F(InstantiateTest, DerivedTypesCarryBaseFields) {
    world.registry().Add<Special>("Special");
    GameObject* go = world.InstantiateDocument(
        Json::parse(R"({"name": "s", "components": [{"type": "Special", "speed": 4, "fancy": true}]})"));
    auto* s = go->GetComponent<Special>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 4.0f);
    EXPECT_TRUE(s->fancy);
}

TEST_F(InstantiateTest, BadDocumentEntriesAreReportedWithWhereAndSkipped) {
    LogCapture capture;
    GameObject* go = world.InstantiateDocument(Json::parse(R"({
        "name": "broken", "layer": 99,
        "components": [
            {"type": "NoSuchType"},
            {"type": "Label", "size": "big", "colour": "#fff"},
            {"nottype": 1}
        ],
        "children": [{"name": "ok"}, 5]
    })"),
                                               nullptr, "Prefabs/Broken");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->childCount(), 1);
    auto* label = go->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size, 10);  // the default stays
    EXPECT_TRUE(capture.Contains("Prefabs/Broken"));
    EXPECT_TRUE(capture.Contains("unknown component type \"NoSuchType\""));
    EXPECT_TRUE(capture.Contains("field \"size\": bad value \"big\""));
    EXPECT_TRUE(capture.Contains("field \"colour\": no such field"));
    EXPECT_TRUE(capture.Contains("\"layer\" must be an integer"));
    EXPECT_GE(capture.Count(LogLevel::Error), 6);
}

TEST_F(InstantiateTest, UnregisteredComponentCannotBeCopiedAndIsReported) {
    struct Local : Component {};
    GameObject* go = world.CreateGameObject("x");
    go->AddComponent<Local>();
    LogCapture capture;
    GameObject* copy = world.Instantiate(go);
    EXPECT_EQ(copy->GetComponent<Local>(), nullptr);
    EXPECT_TRUE(capture.Contains("not registered"));
}

}  // namespace
