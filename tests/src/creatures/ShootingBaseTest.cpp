/*
 * Follows a hit from a body part to the creature that owns it, and checks how CreatureMaterial
 * reads JSON. A ShootingBase_getparent on the part finds its owner among the ancestors and passes
 * Attacked on to it, while RecordingTarget plays the owner and keeps the arguments. The material
 * test stands apart and needs no world.
 */
#include "src/creatures/ShootingBase.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/creatures/CreatureMaterial.h"
#include "src/creatures/ShootingBase_getparent.h"

namespace reef::test {
namespace {

class RecordingTarget : public ShootingBase {
public:
    int hits = 0;
    int lastPower = 0;
    bool lastHitOther = false;
    engine::Transform* lastHit = nullptr;
    int Attacked(int power, engine::Transform* hit, bool hitother) override {
        ++hits;
        lastPower = power;
        lastHit = hit;
        lastHitOther = hitother;
        // Half the power differs from what the base class returns, so 5 for a hit of 10 shows that
        // the forwarder handed back the owner's own result.
        return power / 2;
    }
};

TEST(ShootingBase, BasePassesThePowerOnUnchanged) {
    engine::World world;
    auto* target = world.CreateGameObject("box")->AddComponent<ShootingBase>();
    EXPECT_EQ(target->Attacked(37, target->transform(), true), 37);
}

TEST(ShootingBase, ForwarderPassesHitsToTheOwnerFromTheGrandparentUp) {
    engine::World world;
    engine::GameObject* fish = world.CreateGameObject("fish");
    auto* owner = fish->AddComponent<RecordingTarget>();
    // Set before the forwarder is added, because the forwarder takes a copy of it.
    owner->modelfather = fish;
    engine::GameObject* bone = world.CreateGameObject("bone", fish->transform());
    // A ShootingBase on the direct parent is not the owner.
    bone->AddComponent<ShootingBase>();
    // Seen from part, bone is the parent and fish the grandparent, which is the first level where
    // an owner counts.
    engine::GameObject* part = world.CreateGameObject("part", bone->transform());
    auto* forwarder = part->AddComponent<ShootingBase_getparent>();

    EXPECT_EQ(forwarder->owner(), owner);
    EXPECT_EQ(forwarder->ownerObject(), fish);
    EXPECT_EQ(forwarder->modelfather.get(), fish) << "the owner's model node is copied";
    EXPECT_EQ(forwarder->Attacked(10, part->transform(), true), 5);
    EXPECT_EQ(owner->hits, 1);
    EXPECT_EQ(owner->lastHit, part->transform());
    EXPECT_TRUE(owner->lastHitOther);
    // Resolve turns a forwarder into its owner and returns another ShootingBase as it is, so a
    // caller can pass either kind.
    EXPECT_EQ(ShootingBase_getparent::Resolve(forwarder), owner);
    EXPECT_EQ(ShootingBase_getparent::Resolve(owner), owner);
}

TEST(ShootingBase, ForwarderWithoutOwnerLogsAndIgnoresHits) {
    engine::World world;
    // In place before the forwarder is added, so that an error logged during the adding is
    // counted.
    engine::LogCapture capture;
    engine::GameObject* fish = world.CreateGameObject("fish");
    fish->AddComponent<RecordingTarget>();
    // Only the direct parent carries a ShootingBase: no owner.
    engine::GameObject* part = world.CreateGameObject("part", fish->transform());
    auto* forwarder = part->AddComponent<ShootingBase_getparent>();
    EXPECT_EQ(forwarder->owner(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "鱼的模型加载错误，请检查碰撞器切换情况"), 1);
    // Without an owner the result is 0, not the full power that the base class would return.
    // Resolve gives null in that case, so its callers have to check.
    EXPECT_EQ(forwarder->Attacked(10, part->transform(), true), 0);
    EXPECT_EQ(ShootingBase_getparent::Resolve(forwarder), nullptr);
}

TEST(CreatureMaterial, ReadsGoodEntriesAndLogsBadOnes) {
    engine::LogCapture capture;
    auto document = nlohmann::json::parse(
        R"({"name": "nv", "shader": "nightvision", "textures": {"_Albedo": "a/b", "_Bad": 3},
            "floats": {"_gain": 2.5, "_oops": "x"}})");
    // The second argument names the source in the log. One error comes from _Bad, a number where a
    // path belongs, and one from _oops, a string where a number belongs, which makes the 2 counted
    // below.
    auto material = CreatureMaterial::FromJson(document, "EnemyPrefab/My/aninightvisionmat");
    EXPECT_EQ(material->shader, "nightvision");
    EXPECT_EQ(material->GetTexture("_Albedo"), "a/b");
    EXPECT_EQ(material->GetTexture("_Bad"), "");
    EXPECT_FLOAT_EQ(material->GetFloat("_gain"), 2.5f);
    // A rejected entry counts as absent, so the fallback passed by the caller comes back.
    EXPECT_FLOAT_EQ(material->GetFloat("_oops", -1), -1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "aninightvisionmat"), 2);

    // A document of the wrong kind still gives a material and not null, with a single error for
    // the whole document.
    auto notAnObject = CreatureMaterial::FromJson(nlohmann::json::array(), "broken");
    ASSERT_NE(notAnObject, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "broken"), 1);
}

}  // namespace
}  // namespace reef::test
