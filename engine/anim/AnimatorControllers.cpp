/*
 * Loads controllers by resource path and keeps each result, so animators naming the same path
 * share one object for as long as the cache lives.
 */
#include "engine/anim/AnimatorControllers.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorControllers::Load(std::string_view path) {
    // A hit may hold null from an earlier failure. The path is then not tried again, even if the
    // resource has since appeared.
    if (auto it = cache_.find(path); it != cache_.end()) {
        return it->second;
    }
    std::shared_ptr<const AnimatorController> controller;
    Resources* resources = world_.Service<Environment>().resources();
    if (resources == nullptr) {
        log::Error("animator controller \"{}\": the world has no resources to load it from", path);
    } else if (auto doc = resources->LoadJson(path)) {
        controller = AnimatorController::Parse(*doc, std::string(path));
    } else {
        log::Error("animator controller \"{}\" could not be loaded; animators naming it stay still", path);
    }
    // Failures are kept too, so a hundred fish naming a missing file log it once.
    cache_.emplace(std::string(path), controller);
    return controller;
}

}  // namespace engine
