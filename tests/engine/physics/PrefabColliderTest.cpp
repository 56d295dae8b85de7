/*
 * Checks that colliders and rigid bodies described in a JSON document become working physics
 * objects. Each test parses a document, hands it to the world to instantiate or keep as an asset,
 * then reads the component fields or queries the physics service. Most tests share one fish
 * document whose sizes and offsets give round ray distances. The collider count tells registered
 * colliders from those that merely exist, such as disabled ones and those of a template.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using physics_test::PhysicsWorld;

class PrefabColliderTest : public PhysicsWorld {
protected:
    // The base fixture is built first, so the world already exists here. The types have to be
    // registered before a test instantiates a document that names them.
    PrefabColliderTest() { engine::RegisterPhysicsTypes(world.registry()); }
};

// A creature-like prefab: a root with a body collider, a head child with a
// sphere, a tail capsule, and a dormant body.
const char* kFishDocument = R"({
  "name": "fish", "layer": 8,
  "components": [ { "type": "BoxCollider", "center": [0, 0, 0.5], "size": [1, 2, 3], "isTrigger": false },
                  { "type": "Rigidbody", "mass": 4, "drag": 1.5, "angularDrag": 0.5, "useGravity": false,
                    "buoyancy": 0.8, "isKinematic": true, "velocity": [1, 2, 3], "enabled": true } ],
  "children": [
    { "name": "head",
      "components": [ { "type": "Transform", "position": [0, 0, 3] },
                      { "type": "SphereCollider", "center": [0, 0, 0.25], "radius": 0.75, "isTrigger": true } ] },
    { "name": "tail",
      "components": [ { "type": "Transform", "position": [0, 0, -3], "rotation": [0, 90, 0] },
                      { "type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2 } ] },
    { "name": "ghost",
      "components": [ { "type": "SphereCollider", "radius": 9, "enabled": false } ] }
  ]
})";

TEST_F(PrefabColliderTest, FieldsComeFromTheDocument) {
    engine::LogCapture log;
    engine::GameObject* fish =
        world.InstantiateDocument(nlohmann::json::parse(kFishDocument), nullptr, "fish.json");
    // A fatal check, because the lines below dereference the object; the same goes for the other
    // null checks on components.
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
        << (log.entries().empty() ? "" : log.entries()[0].message);

    auto* box = fish->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center(), glm::vec3(0, 0, 0.5f));
    EXPECT_EQ(box->size(), glm::vec3(1, 2, 3));
    auto* body = fish->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 4);
    EXPECT_EQ(body->drag, 1.5f);
    EXPECT_EQ(body->angularDrag, 0.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->buoyancy, 0.8f);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->velocity, glm::vec3(1, 2, 3));

    auto* head = fish->transform()->Find("head")->gameObject()->GetComponent<engine::SphereCollider>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->radius(), 0.75f);
    EXPECT_TRUE(head->isTrigger);
    auto* tail = fish->transform()->Find("tail")->gameObject()->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->radius(), 0.25f);
    EXPECT_EQ(tail->height(), 3.0f);
    EXPECT_EQ(tail->direction(), 2);
    // The three are the root's box, the head's sphere and the tail's capsule.
    EXPECT_EQ(physics.colliderCount(), 3u) << "the disabled ghost stays out";
}

TEST_F(PrefabColliderTest, DocumentCollidersAndTheirCopiesAreFound) {
    engine::LayerMask::SetLayerName(8, "fish");
    engine::GameObject* fish =
        world.InstantiateDocument(nlohmann::json::parse(kFishDocument), nullptr, "fish.json");
    ASSERT_NE(fish, nullptr);

    // Head sphere: centre z = 3.25, radius 0.75, so the surface faces the ray at z = 4.
    engine::RaycastHit hit;
    // The Default mask leaves out the body box, which is on layer 8. The head can only be found if
    // a child does not take over its parent's layer.
    ASSERT_TRUE(physics.Raycast({0, 0, 10}, {0, 0, -1}, hit, 100, engine::LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->name(), "head") << "children stay on the Default layer";
    // The ray runs from z = 10 down to the surface at z = 4.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4);
    EXPECT_EQ(hit.transform->name(), "fish") << "the rigid body's transform";

    // Tail capsule along z turned onto x: reaches 1.5 either side of x = 0 at z = -3.
    ASSERT_TRUE(physics.Raycast({-10, 0, -3}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "tail");
    // From x = -10 to the near end at x = -1.5. Without the tail's turn the ray would meet the
    // thin side at x = -0.25 instead, 9.75 away.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4);

    // Body box on the fish layer: centre z = 0.5, 3 long.
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, engine::LayerMask::GetMask("fish")));
    EXPECT_EQ(hit.collider->name(), "fish");
    // The box is 2 high, so its top is at y = 1, 9 below the ray's start.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4);

    engine::GameObject* copy = world.Instantiate(fish, glm::vec3(50, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // Three from the original and three from the copy; the ghost is still disabled in the copy and
    // stays uncounted.
    EXPECT_EQ(physics.colliderCount(), 6u);
    ASSERT_TRUE(physics.Raycast({50, 0, 10}, {0, 0, -1}, hit));
    // Original and copy use the same child names, so the head's parent is compared to prove that
    // the copy was hit.
    EXPECT_EQ(hit.collider->gameObject()->transform()->parent()->gameObject(), copy);
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4);
}

TEST_F(PrefabColliderTest, TemplatesAreNotSeenButTheirInstancesAre) {
    auto doc = std::make_shared<const engine::Json>(nlohmann::json::parse(kFishDocument));
    engine::GameObject* asset = world.CreateAsset(doc, "EnemyPrefab/My/fish/test");
    ASSERT_NE(asset, nullptr);
    // An asset has its objects and components but registers no colliders. Instantiating it below
    // adds the usual three.
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.Raycast({0, 0, 10}, {0, 0, -1}));
    world.Instantiate(asset);
    EXPECT_EQ(physics.colliderCount(), 3u);
    EXPECT_TRUE(physics.Raycast({0, 0, 10}, {0, 0, -1}));
}

TEST_F(PrefabColliderTest, BadFieldValuesAreReportedAndDefaultsKept) {
    const char* doc = R"({
      "name": "broken",
      "components": [ { "type": "CapsuleCollider", "direction": 7, "radius": "big", "height": 5 } ]
    })";
    engine::LogCapture log;
    engine::GameObject* go = world.InstantiateDocument(nlohmann::json::parse(doc), nullptr, "broken.json");
    ASSERT_NE(go, nullptr);
    auto* capsule = go->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // Direction 7 and the text radius are refused one by one, leaving the defaults 1 (the y axis)
    // and 0.5. The valid height in the same component is still applied.
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_EQ(capsule->radius(), 0.5f);
    EXPECT_EQ(capsule->height(), 5.0f);
    EXPECT_TRUE(log.Contains("direction 7"));
    EXPECT_TRUE(log.Contains("radius"));
    // Still a working collider with what it could read.
    EXPECT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}));
}

}  // namespace
