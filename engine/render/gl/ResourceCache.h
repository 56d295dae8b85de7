#pragma once
// The GL objects the backend's draws share and keep from frame to frame:
// meshes and textures uploaded on first use (a mesh nobody holds any more
// gives its buffers back at the next sweep), the render textures cameras draw
// into, the samplers, and an empty vertex array for full-screen triangles.

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlResources.h"

namespace engine::gl {

class ResourceCache {
public:
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    GpuMesh& MeshFor(const MeshPtr& mesh);
    // The uploaded texture of `image` (again when its version changed), or 0 for an empty image.
    // Scene textures are minified through mipmaps; the interface draws its images near their own
    // size through a sampler that reads the top level only, so it asks for none: building them
    // cost the first frame a shader compile in the software rasteriser and a pass over every image.
    enum class Mipmaps { None, Built };
    GLuint TextureFor(const UiImage& image, Mipmaps mipmaps);
    // Render texture `id` at `size`, cleared when it is made or resized.
    Target& RenderTarget(uint32_t id, glm::ivec2 size);
    // The colour texture of render texture `id`, or 0 when no camera has drawn into one.
    GLuint RenderTextureColor(uint32_t id) const;
    // Frees the buffers of meshes nobody holds any more (a destroyed object's own mesh).
    void SweepMeshes();
    // The frame being drawn, for the textures' last use.
    void SetFrame(uint64_t frame) { frame_ = frame; }
    // Frees the textures of pictures not drawn for a while (the frames of a closed widget's
    // icons); the owner keeps the pixels, so one that comes back is simply uploaded again.
    void SweepTextures();

    GLuint emptyVao() const { return emptyVao_; }
    // Mipmapped and repeating, for scene textures.
    GLuint repeatSampler() const { return repeatSampler_; }
    // Linear and clamped, for the interface and the scaled-up view.
    GLuint clampSampler() const { return clampSampler_; }

private:
    static void FreeMesh(GpuMesh& g);

    std::unordered_map<uint32_t, Target> renderTargets_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    uint64_t frame_ = 0;
    GLuint emptyVao_ = 0;
    GLuint repeatSampler_ = 0, clampSampler_ = 0;
};

}  // namespace engine::gl
