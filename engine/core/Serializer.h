#pragma once
// Builds object trees from documents and writes them back. Prefab files,
// scene files and copies made by Instantiate all go through here, so a field
// that loads from a file also survives a copy.
//
// Object document: { "name", "tag", "layer", "active", "components": [ {"type": …, fields…} ],
//                    "children": [ … ] }, or { "prefab": "Prefabs/X", overrides… } to place a template.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {

class World;
class GameObject;
class Transform;

class DocumentBuilder {
public:
    // `where` names the document in error lines ("Prefabs/UI/TipsPanel").
    DocumentBuilder(World& world, std::string where, const std::vector<Ref<Object>>* externals = nullptr)
        : world_(world), where_(std::move(where)), externals_(externals) {}

    // Builds the tree without life-cycle calls; the caller places it and then activates it.
    GameObject* Build(const Json& document, Transform* parent);

private:
    friend class BuildScope;
    World& world_;
    std::string where_;
    const std::vector<Ref<Object>>* externals_;
};

class DocumentWriter {
public:
    // References that leave the subtree are written as {"ext": n}, an index into externals().
    Json Write(const GameObject* root);
    const std::vector<Ref<Object>>& externals() const { return externals_; }

private:
    std::vector<Ref<Object>> externals_;
};

}  // namespace engine
