#pragma once
// The world's animator controllers by resource path, read once and shared by
// every animator that names them. Reach it as world.Service<engine::AnimatorControllers>().

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class World;

class AnimatorControllers {
public:
    explicit AnimatorControllers(World& world) : world_(world) {}

    // The controller at `path` ("Animators/Weapon"), or null (logged once) when
    // the resource is missing or is not a controller document.
    std::shared_ptr<const AnimatorController> Load(std::string_view path);

private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

}  // namespace engine
