/*
 * Builds object trees from JSON documents and copies live trees, then checks fields, references
 * and log messages. Reflect lists a component's fields under the names a document uses, and the
 * registry ties the type to its "type" string, so a type has to be registered before a document or
 * a copy can use it. References inside a tree must end up inside the new tree, while those that
 * lead out of it stay as they are. A bad field value costs only that field, but a document with a
 * broken structure yields no object at all.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing_support::kStep;

namespace {

// The starting values matter: a field that is absent from the document or has a bad value keeps
// them, as the size of 10 does in the bad value test.
struct Label : Component {
    std::string text;
    int size = 10;
    glm::vec4 color{1.0f};
    static void Reflect(TypeBuilder<Label>& t) {
        t.Field("text", &Label::text).Field("size", &Label::size).Field("color", &Label::color);
    }
};

// Mixes the kinds of field that a copy treats differently: references to a component, to objects
// and to a list of objects, and a plain number that is simply carried over.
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
    // Base<Panel>() brings in the fields of Panel. Without it a document could set "fancy" on a
    // Special but not "speed".
    static void Reflect(TypeBuilder<Special>& t) { t.Base<Panel>().Field("fancy", &Special::fancy); }
};

class InstantiateTest : public ::testing::Test {
protected:
    // Special is left out here, and the one test that needs it registers it itself.
    void SetUp() override {
        world.registry().Add<Label>("Label");
        world.registry().Add<Panel>("Panel");
    }
    World world;
    // References are written as paths that start below the root: "bg/content/text" goes from
    // TipsPanel through two children to the object "text". As title is a Ref<Label>, the same kind
    // of path leads to the Label on that object.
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
    // The last two of the eight hex digits are the alpha: E6 is 230, and 230 / 255 is about 0.902.
    // Upper and lower case may be mixed.
    EXPECT_NEAR(panel->title->color.a, 0xE6 / 255.0f, 1e-6f);
    EXPECT_EQ(panel->content->name(), "content");
    ASSERT_EQ(panel->items.size(), 2u);
    EXPECT_EQ(panel->items[0]->name(), "bg");
}

TEST_F(InstantiateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outsider = world.CreateGameObject("outsider");
    GameObject* original = world.InstantiateDocument(panelDoc);
    // The outsider is not below the original, so the copy has nothing of its own to put in its
    // place.
    original->GetComponent<Panel>()->outside = Ref<GameObject>(outsider);
    // Differs from the document on purpose: the copy has to take the live values and not build the
    // document again.
    original->GetComponent<Panel>()->title->text = "changed at run time";

    GameObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    auto* panel = copy->GetComponent<Panel>();
    EXPECT_EQ(panel->title->text, "changed at run time");
    // The text alone would also match if the reference still led to the original's label, so the
    // place in the tree is checked too.
    EXPECT_TRUE(panel->title->transform()->IsChildOf(copy->transform()));
    EXPECT_TRUE(panel->content->transform()->IsChildOf(copy->transform()));
    EXPECT_EQ(panel->outside.get(), outsider);
    // Both fields name "bg/content", so after the copy they must again meet in one and the same
    // object.
    EXPECT_EQ(panel->items[1].get(), panel->content.get());
    EXPECT_EQ(copy->transform()->position(), original->transform()->position());
}

TEST_F(InstantiateTest, DuplicateSiblingNamesStillRemapExactly) {
    GameObject* root = world.CreateGameObject("root");
    world.CreateGameObject("row", root->transform());
    // Both children have the path "row", so a path cannot tell them apart. The panel points at the
    // second, and its copy must point at child 1, not child 0.
    GameObject* second = world.CreateGameObject("row", root->transform());
    auto* panel = root->AddComponent<Panel>();
    panel->content = Ref<GameObject>(second);
    GameObject* copy = world.Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Panel>()->content.get(), copy->transform()->GetChild(1)->gameObject());
}

TEST_F(InstantiateTest, CopyAtPlaceAndUnderParent) {
    GameObject* original = world.InstantiateDocument(panelDoc);
    GameObject* parent = world.CreateGameObject("parent");
    // The parent is moved away to tell world from local space: the given position is a world
    // position, so x must read 5 and not 105.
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

TEST_F(InstantiateTest, BadFieldValuesAndUnknownTypesAreReportedAndSkipped) {
    LogCapture capture;
    // The component of unknown type is left out and the Label loses only its bad fields, while the
    // object and its child are still made. The last argument names the source, which the messages
    // must mention.
    GameObject* go = world.InstantiateDocument(Json::parse(R"({
        "name": "broken",
        "components": [
            {"type": "NoSuchType"},
            {"type": "Label", "size": "big", "colour": "#fff"}
        ],
        "children": [{"name": "ok"}]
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
}

// The reason is a piece of the message that must be logged for the document.
struct UnreadableDocument {
    const char* name;
    Json document;
    const char* reason;
};

// Builds from the leaf outwards, wrapping the tree so far in a new parent on each turn. A depth of
// 2 gives n, n, leaf, so there is one object more than the depth; 0 gives the leaf alone.
Json NestedObjects(int depth) {
    Json node = {{"name", "leaf"}};
    for (int i = 0; i < depth; ++i) {
        node = Json{{"name", "n"}, {"children", Json::array({std::move(node)})}};
    }
    return node;
}

// Each of these used to half-build (the rest of the tree went missing) or, for
// the name, to stop the game with an uncaught type error.
TEST_F(InstantiateTest, ADocumentThatCannotBeReadIsRefusedWhole) {
    const std::vector<UnreadableDocument> cases = {
        {"a name that is no text", Json::parse(R"({"name": 7, "children": [{"name": "ok"}]})"),
         "\"name\" must be a string"},
        {"a child's name that is no text", Json::parse(R"({"name": "a", "children": [{"name": ["x"]}]})"),
         "\"name\" must be a string"},
        {"a layer out of range", Json::parse(R"({"name": "a", "layer": 99})"),
         "\"layer\" must be an integer"},
        {"a component without a type", Json::parse(R"({"name": "a", "components": [{"nottype": 1}]})"),
         "needs a \"type\" string"},
        {"a child that is no object", Json::parse(R"({"name": "a", "children": [{"name": "ok"}, 5]})"),
         "must be a JSON object"},
        {"children that are no list", Json::parse(R"({"name": "a", "children": {"name": "ok"}})"),
         "\"children\" must be an array"},
        {"a prefab path that is no text", Json::parse(R"({"name": "a", "children": [{"prefab": 3}]})"),
         "\"prefab\" must be a resource path"},
        {"objects nested past the limit", NestedObjects(100), "nested more than 64 deep"},
    };
    for (const UnreadableDocument& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the count is taken anew for each; a tree left half built
        // would raise it.
        const size_t before = world.objectCount();
        // Made inside the loop, so the count of exactly one refusal below belongs to this case
        // alone.
        LogCapture capture;
        EXPECT_EQ(world.InstantiateDocument(c.document, nullptr, "Prefabs/Bad"), nullptr);
        EXPECT_EQ(world.objectCount(), before) << "nothing of it is left in the world";
        EXPECT_TRUE(capture.Contains(c.reason));
        EXPECT_EQ(capture.Count(LogLevel::Error, "Prefabs/Bad: refused whole"), 1);
    }
}

TEST_F(InstantiateTest, UnregisteredComponentCannotBeCopiedAndIsReported) {
    // Never given to the registry, so the copy is made without this component and the loss is
    // logged.
    struct Local : Component {};
    GameObject* go = world.CreateGameObject("x");
    go->AddComponent<Local>();
    LogCapture capture;
    GameObject* copy = world.Instantiate(go);
    EXPECT_EQ(copy->GetComponent<Local>(), nullptr);
    EXPECT_TRUE(capture.Contains("not registered"));
}

}  // namespace
