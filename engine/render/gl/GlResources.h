#pragma once
// GL objects the backend is built from: programs with cached uniform
// locations, render targets, uploaded meshes and textures.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshChunks.h"

namespace engine::gl {

// A linked program from vertex and fragment sources; failures are logged with `what`.
GLuint Link(const char* vs, const char* fs, const char* what);

// Uniform locations looked up once per name.
class Program {
public:
    void Create(const char* vs, const char* fs, const char* what) { id_ = Link(vs, fs, what); }
    void Destroy() {
        if (id_ != 0)
            glDeleteProgram(id_);
        id_ = 0;
    }
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* name) {
        auto it = locs_.find(name);
        if (it != locs_.end())
            return it->second;
        GLint l = glGetUniformLocation(id_, name);
        locs_.emplace(name, l);
        return l;
    }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, glm::vec2 v) { glUniform2fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, glm::vec3 v) { glUniform3fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, glm::vec4 v) { glUniform4fv(Loc(n), 1, glm::value_ptr(v)); }
    void Set(const char* n, const glm::mat3& v) {
        glUniformMatrix3fv(Loc(n), 1, GL_FALSE, glm::value_ptr(v));
    }
    void Set(const char* n, const glm::mat4& v) {
        glUniformMatrix4fv(Loc(n), 1, GL_FALSE, glm::value_ptr(v));
    }

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locs_;
};

// A colour texture with a depth-stencil buffer to draw into (the screen buffer, render textures).
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};

    // Remakes the buffers at a new size; nothing happens when the size is unchanged.
    void Resize(glm::ivec2 s);
    void Destroy();
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::weak_ptr<const Mesh> source;
    std::vector<MeshChunk> chunks;  // empty: drawn whole
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    bool mipmapped = false;
    uint64_t lastUsed = 0;  // frame it was last drawn in
};

struct UiVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
    float textured;  // 0: plain colour, the bound texture is not sampled
};

// Attribute layout of engine::Vertex for the bound vertex array.
void SetupSceneAttributes();

}  // namespace engine::gl
