/*
 * Gives physics tests a fixture with its own world, so colliders made in one test are not there in
 * the next. The Add helpers create an object, place it, attach a collider and then set its shape
 * through the setters, so a query straight afterwards must see the final values. The world owns
 * what they return; the pointers are plain and end with the object. Overlap results are turned
 * into names so tests can compare content and order together.
 */
#pragma once
// A world with the physics service and quick ways to place colliders in it.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

class PhysicsWorld : public ::testing::Test {
protected:
    PhysicsWorld() { engine::log::SetPrinting(false); }
    ~PhysicsWorld() override { engine::LayerMask::ResetNames(); }

    engine::SphereCollider* AddSphere(const glm::vec3& position, float radius,
                                      const std::string& name = "sphere",
                                      engine::Transform* parent = nullptr) {
        // With a parent, the position is an offset in the parent's space, so the parent's move,
        // turn and scale all apply to the sphere.
        engine::GameObject* go = world.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(position);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        return c;
    }

    engine::BoxCollider* AddBox(const glm::vec3& position, const glm::vec3& size, const glm::vec3& euler = {},
                                const std::string& name = "box") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalEulerAngles(euler);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        return c;
    }

    // Direction picks the long axis: 0 is x, 1 is y, 2 is z. Height includes both round ends, so
    // radius 0.5 and height 4 put the cap centres 1.5 from the middle.
    engine::CapsuleCollider* AddCapsule(const glm::vec3& position, float radius, float height, int direction,
                                        const glm::vec3& euler = {}, const std::string& name = "capsule") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalEulerAngles(euler);
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        return c;
    }

    // Names of the objects an overlap found, in order.
    std::vector<std::string> OverlapNames(const glm::vec3& center, float radius,
                                          int mask = engine::LayerMask::kDefaultRaycastLayers) {
        std::vector<std::string> names;
        for (engine::Collider* c : physics.OverlapSphere(center, radius, mask)) {
            names.push_back(c->name());
        }
        return names;
    }

    engine::World world;
    // Must stay declared after world, because members are initialised in declaration order and
    // this one calls into it.
    engine::Physics& physics = world.Service<engine::Physics>();
};

}  // namespace physics_test
