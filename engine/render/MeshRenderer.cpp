/*
 * Lets a scene object name the mesh it shows, carry the material it is shaded with, and swap the
 * mesh by list index. MeshFilter stores a name and palette and asks MeshLibrary only when mesh()
 * is next read, so several setters in a row cost one lookup. MeshList works through the filter on
 * its own object, adding one if there is none. MeshRenderer keeps no copies of its properties:
 * they read and write the material directly.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshFactory.h"

namespace engine {

void MeshFilter::SetMesh(std::string name, std::vector<glm::vec4> palette) {
    name_ = std::move(name);
    palette_ = std::move(palette);
    mesh_.reset();
    resolved_ = false;
}

// A null mesh also counts as resolved, so mesh() then returns null without asking the library.
void MeshFilter::SetMesh(MeshPtr mesh) {
    name_ = mesh ? mesh->name : std::string();
    palette_.clear();
    mesh_ = std::move(mesh);
    resolved_ = true;
}

MeshPtr MeshFilter::mesh() const {
    if (!resolved_) {
        // Set before the lookup and whatever its result, so an unknown name is not asked for again
        // on later calls.
        resolved_ = true;
        mesh_ = name_.empty() ? nullptr : MeshLibrary::Instance().Get(name_, palette_);
    }
    return mesh_;
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    // Each setter passes the other member on by value, a copy made before SetMesh overwrites it,
    // so name and palette may be set in either order.
    t.Property<std::string>(
         "mesh", [](const MeshFilter& f) { return f.name_; },
         [](MeshFilter& f, const std::string& v) { f.SetMesh(v, f.palette_); })
        .Property<std::vector<glm::vec4>>(
            "palette", [](const MeshFilter& f) { return f.palette_; },
            [](MeshFilter& f, const std::vector<glm::vec4>& v) { f.SetMesh(f.name_, v); });
}

MeshRenderer::MeshRenderer() {
    material_.SetMainColor(glm::vec4(1.0f));
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Property<std::string>(
         "shader", [](const MeshRenderer& r) { return std::string(ShaderKindName(r.material_.shader)); },
         [](MeshRenderer& r, const std::string& v) {
             if (auto kind = ParseShaderKind(v)) {
                 r.material_.shader = *kind;
             } else {
                 log::Error(
                     "MeshRenderer: unknown shader \"{}\" (Lit, Unlit, Additive, NightVision); keeping {}", v,
                     ShaderKindName(r.material_.shader));
             }
         })
        .Property<glm::vec4>(
            "color", [](const MeshRenderer& r) { return r.material_.color(); },
            [](MeshRenderer& r, const glm::vec4& v) { r.material_.SetMainColor(v); })
        .Property<glm::vec4>(
            "emission", [](const MeshRenderer& r) { return r.material_.GetColor("_Emission", glm::vec4(0)); },
            [](MeshRenderer& r, const glm::vec4& v) { r.material_.SetColor("_Emission", v); })
        .Property<std::string>(
            "texture", [](const MeshRenderer& r) { return r.material_.mainTexture(); },
            [](MeshRenderer& r, const std::string& v) { r.material_.SetTexture("_MainTex", v); })
        .Property<float>(
            "tiling", [](const MeshRenderer& r) { return r.material_.GetFloat("_Tiling", 1.0f); },
            [](MeshRenderer& r, const float& v) { r.material_.SetFloat("_Tiling", v); })
        .Property<float>(
            "grain", [](const MeshRenderer& r) { return r.material_.GetFloat("_Grain", 0.0f); },
            [](MeshRenderer& r, const float& v) { r.material_.SetFloat("_Grain", v); });
}

void MeshList::Awake() {
    // An empty list is left alone: SetIndex(0) would report it as out of range.
    if (!meshes.empty()) {
        SetIndex(index_);
    }
}

void MeshList::SetIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= meshes.size()) {
        log::Error("MeshList on {}: index {} is outside the {} meshes; the mesh stays", path(), index,
                   meshes.size());
        return;
    }
    index_ = index;
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr) {
        filter = gameObject()->AddComponent<MeshFilter>();
    }
    // Only the name is passed, so the filter's palette is reset to empty on each switch.
    filter->SetMesh(meshes[static_cast<size_t>(index)]);
}

void MeshList::Reflect(TypeBuilder<MeshList>& t) {
    // The index is bound as a plain field, without the range check; Awake passes it through
    // SetIndex, which makes it.
    t.Field("meshes", &MeshList::meshes).Field("index", &MeshList::index_);
}

}  // namespace engine
