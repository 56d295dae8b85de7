#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and the
// components that give it behaviour. Made and destroyed through the World.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Which list an object's root belongs to.
enum class SceneSlot {
    Active,      // the loaded scene: unloaded with it
    Persistent,  // survives scene loads
    Asset,       // a template loaded from resources: never active, never updated
};

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    World& world() const { return *world_; }
    SceneSlot slot() const;
    bool isAsset() const { return slot() == SceneSlot::Asset; }
    // Resource path of a template loaded from resources, empty otherwise.
    const std::string& resourcePath() const { return resourcePath_; }

    // "root/child/self".
    std::string path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    // First component that is (or derives from, or implements) T.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Self first, then the children depth-first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then the parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class BuildScope;
    explicit GameObject(World& world) : world_(&world) {}
    void Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate);

    World* world_;
    std::string name_ = "GameObject";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = false;  // being assembled from a document: no life-cycle calls yet
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;
    SceneSlot rootSlot_ = SceneSlot::Active;  // meaningful on roots; children follow their root
    std::string resourcePath_;
    std::shared_ptr<const nlohmann::json> sourceDocument_;
};

// --- templates ---------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), detail::OverridesUpdate<T>(), detail::OverridesLateUpdate<T>());
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* t = GetComponent<T>()) {
        return t;
    }
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) {
        return out;
    }
    for (T* t : GetComponents<T>()) {
        out.push_back(t);
    }
    for (Transform* child : transform_->children()) {
        for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) {
            continue;
        }
        if (T* found = go->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
