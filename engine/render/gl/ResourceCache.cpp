/*
 * Keeps GL copies of meshes, images and camera targets in maps keyed by id, making each on first
 * request and handing it out again later. Meshes are uploaded once and freed after their last
 * owner lets go; textures are uploaded again when the image's version changes and freed after
 * going unused. The frame number given to SetFrame stamps each texture as it is fetched, and
 * SweepTextures measures age against it. The lookups drop no entries, so the sweeps have to be
 * called from outside.
 */
#include "engine/render/gl/ResourceCache.h"

#include <vector>

#include "engine/render/MeshChunks.h"

namespace engine::gl {

ResourceCache::ResourceCache() {
    glGenVertexArrays(1, &emptyVao_);
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Sampler settings take the place of the texture's own while bound, so one texture can serve
    // both the scene and the interface. This one reads no mipmaps, which lets a texture uploaded
    // without them be sampled.
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

ResourceCache::~ResourceCache() {
    for (auto& [id, m] : meshes_)
        FreeMesh(m);
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [id, t] : renderTargets_)
        t.Destroy();
    glDeleteVertexArrays(1, &emptyVao_);
    GLuint samplers[] = {repeatSampler_, clampSampler_};
    glDeleteSamplers(2, samplers);
}

GpuMesh& ResourceCache::MeshFor(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    // A vertex array of 0 marks an entry just made by the lookup. Later changes to the vertices
    // under the same id are not uploaded.
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        SetupSceneAttributes();
        // Big meshes go up patch by patch, so the parts outside the view can be left out.
        std::vector<uint32_t> reordered;
        g.chunks = SplitIntoChunks(*mesh, reordered);
        const std::vector<uint32_t>& indices = g.chunks.empty() ? mesh->indices : reordered;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(mesh->indices.size());
        g.source = mesh;
    }
    return g;
}

GLuint ResourceCache::TextureFor(const UiImage& image, Mipmaps mipmaps) {
    // Widening before multiplying keeps a large image from overflowing int; a 2 by 2 image needs
    // 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return 0;
    }
    GpuTexture& t = textures_[image.id];
    t.lastUsed = frame_;
    if (t.id == 0 || t.version != image.version) {
        if (t.id == 0)
            glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        t.version = image.version;
        // New pixels in the top level leave the smaller levels stale, so they count as not built.
        t.mipmapped = false;
    }
    // An image the interface uploaded first and the scene then draws gets its mipmaps then.
    if (mipmaps == Mipmaps::Built && !t.mipmapped) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glGenerateMipmap(GL_TEXTURE_2D);
        t.mipmapped = true;
    }
    return t.id;
}

Target& ResourceCache::RenderTarget(uint32_t id, glm::ivec2 size) {
    Target& t = renderTargets_[id];
    if (t.fbo == 0 || t.size != size) {
        t.Resize(size);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return t;
}

GLuint ResourceCache::RenderTextureColor(uint32_t id) const {
    // find keeps a lookup from adding an empty target, as operator[] would.
    auto it = renderTargets_.find(id);
    return it != renderTargets_.end() ? it->second.color : 0;
}

void ResourceCache::FreeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

void ResourceCache::SweepMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void ResourceCache::SweepTextures() {
    constexpr uint64_t kUnusedFrames = 600;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last fetched in frame 100 goes at the first sweep from frame 701 on. The
        // subtraction is unsigned, so frame numbers must not run backwards.
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
