#pragma once
// A mesh on a scene object (MeshFilter), how it is shaded (MeshRenderer) and
// a list of meshes to pick one from by index (MeshList: bullets switch their
// look this way).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ActiveSet.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class TypeBuilder;

class MeshFilter : public Component {
public:
    // A name from MeshLibrary ("Fish", "Rock#3"); the palette recolours creatures (back, belly, accent).
    void SetMesh(std::string name, std::vector<glm::vec4> palette = {});
    void SetMesh(MeshPtr mesh);
    const std::string& meshName() const { return name_; }
    // Null when no mesh is set or the name is unknown.
    MeshPtr mesh() const;

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::string name_;
    std::vector<glm::vec4> palette_;
    mutable MeshPtr mesh_;
    mutable bool resolved_ = false;
};

// Listed for the renderer while enabled and active (ActiveSet<MeshRenderer>).
class MeshRenderer : public ActiveListed<MeshRenderer> {
public:
    MeshRenderer();
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    Material material_;
};

class MeshList : public Component {
public:
    std::vector<std::string> meshes;

    int index() const { return index_; }
    // Shows meshes[index] through the object's MeshFilter; an index out of range is logged and ignored.
    void SetIndex(int index);
    void Awake() override;

    static void Reflect(TypeBuilder<MeshList>& t);

private:
    int index_ = 0;
};

}  // namespace engine
