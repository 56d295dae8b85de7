#pragma once
// Making a copy of a template that stays switched off until its owner has set
// it up: its components wake only when the caller activates it.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace reef {

// A copy of `original` under `parent` (the world root when null), inactive
// whatever the template's own flag, with none of its components woken yet.
engine::GameObject* InstantiateInactive(engine::World& world, engine::GameObject* original,
                                        engine::Transform* parent);

}  // namespace reef
