#pragma once
// The interface over the picture: every quad of the frame's draw list in one
// upload, then one draw per run of quads that share a texture and a clip.

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/ResourceCache.h"

namespace engine::gl {

class InterfaceDraw {
public:
    explicit InterfaceDraw(ResourceCache& resources);
    ~InterfaceDraw();
    InterfaceDraw(const InterfaceDraw&) = delete;
    InterfaceDraw& operator=(const InterfaceDraw&) = delete;

    // Blends `list` over what `fbo` (0: the window) holds, in screen pixels.
    void Draw(GLuint fbo, glm::ivec2 screen, const UiDrawList& list);

private:
    struct Run {
        GLint first;
        GLuint tex;
        bool clipped;
        glm::vec4 clip;
    };

    ResourceCache& resources_;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    // Kept between frames so the per-frame arrays do not reallocate.
    std::vector<UiVertex> verts_;
    std::vector<Run> runs_;
};

}  // namespace engine::gl
