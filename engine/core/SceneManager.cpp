/*
 * Swaps the loaded scene for one built from a JSON document, holding at most one queued name and
 * one background load at a time. LoadScene and LoadSceneAsync only record a request; Tick carries
 * it out later through LoadSceneNow. Tick handles the background load first, so when both fall due
 * in one call the queued scene is loaded last.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A background load reports this much progress per frame until it reaches the hold point.
constexpr float kProgressPerFrame = 0.3f;
constexpr float kHoldProgress = 0.9f;
}  // namespace

void SceneManager::LoadScene(std::string name) {
    pending_ = std::move(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    IResourceProvider* res = world_.resources();
    std::shared_ptr<const Json> doc = res != nullptr ? res->LoadSceneDocument(name) : nullptr;
    if (!doc) {
        log::Error("scene \"{}\" could not be loaded; the current scene stays", name);
        return false;
    }
    // The document is in hand before this unload, so a failed lookup leaves the old scene in
    // place; past this point a bad object list gives an empty scene and still returns true.
    world_.UnloadActiveScene();
    active_ = name;
    const Json* objects = doc->contains("objects") ? &(*doc)["objects"] : nullptr;
    if (objects == nullptr || !objects->is_array()) {
        log::Error("scene \"{}\": \"objects\" must be an array; the scene is empty", name);
        return true;
    }
    std::vector<GameObject*> roots;
    for (const Json& node : *objects) {
        DocumentBuilder builder(world_, "scene " + name);
        if (GameObject* root = builder.Build(node, nullptr)) {
            roots.push_back(root);
        }
    }
    // Awake every root only once the whole scene exists, so Awake can find its neighbours.
    world_.ActivateRoots(roots);
    log::Info("scene \"{}\" loaded ({} root objects)", name, roots.size());
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    if (async_) {
        log::Warning("scene \"{}\" is still loading; \"{}\" replaces it", async_->name, name);
    }
    async_ = std::make_unique<AsyncLoad>(AsyncLoad{std::move(name), op});
    return op;
}

void SceneManager::Tick() {
    if (async_) {
        AsyncOperation& op = *async_->op;
        // Progress goes 0.3, 0.6, 0.9 over three calls; the fourth loads the scene if activation
        // is allowed.
        if (op.progress < kHoldProgress) {
            op.progress = std::min(kHoldProgress, op.progress + kProgressPerFrame);
        } else if (op.allowSceneActivation) {
            // Taken out of async_ first, so a LoadSceneAsync call made during the load keeps its
            // own entry.
            auto load = std::move(async_);
            load->op->succeeded = LoadSceneNow(load->name);
            load->op->progress = 1.0f;
            load->op->isDone = true;
        }
    }
    if (!pending_.empty()) {
        // Emptied before loading, so a LoadScene call made meanwhile waits for the next Tick.
        std::string name = std::move(pending_);
        pending_.clear();
        LoadSceneNow(name);
    }
}

}  // namespace engine
