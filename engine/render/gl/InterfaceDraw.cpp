/*
 * Turns a list of screen quads into triangles and blends them over a framebuffer in list order.
 * Draw works in two passes over shared scratch arrays: the first expands quads into vertices,
 * fetches their textures from the resource cache and cuts the vertices into runs; the second
 * uploads the vertices and walks the runs, changing scissor and texture only where they differ
 * from the last run. Textures are fetched in the first pass because an upload binds textures
 * itself, which would upset the bindings tracked in the second.
 */
#include "engine/render/gl/InterfaceDraw.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// The attribute numbers and sizes have to match the layout locations in kUiVertex. The vertex
// array remembers vbo_ with each pointer, so Draw only refills that buffer.
InterfaceDraw::InterfaceDraw(ResourceCache& resources) : resources_(resources) {
    program_.Create(kUiVertex, kUiFragment, "interface");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, textured)));
    glBindVertexArray(0);
}

InterfaceDraw::~InterfaceDraw() {
    program_.Destroy();
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

// Plain-colour quads say so in their vertices, so they join whatever run they fall in.
void InterfaceDraw::Draw(GLuint fbo, glm::ivec2 screen, const UiDrawList& list) {
    if (list.quads.empty())
        return;
    verts_.clear();
    runs_.clear();
    verts_.reserve(list.quads.size() * 6);
    for (const UiQuad& q : list.quads) {
        GLuint tex = 0;
        bool flipV = false;
        if (q.renderTexture != 0) {
            tex = resources_.RenderTextureColor(q.renderTexture);
            flipV = true;  // render textures keep GL's bottom-up rows
        } else if (q.image != nullptr) {
            tex = resources_.TextureFor(*q.image, ResourceCache::Mipmaps::None);
        }
        const bool fresh = runs_.empty();
        const Run* last = fresh ? nullptr : &runs_.back();
        const bool sameClip = !fresh && last->clipped == q.clipped && (!q.clipped || last->clip == q.clip);
        // With one clip throughout, quads with textures 0, 5, 0, 7 make two runs: the first three
        // share texture 5, and the fourth starts a run at vertex 18.
        if (fresh || !sameClip || (tex != 0 && last->tex != 0 && last->tex != tex)) {
            runs_.push_back({static_cast<GLint>(verts_.size()), tex, q.clipped, q.clip});
        } else if (tex != 0) {
            runs_.back().tex = tex;  // a run of plain quads takes the first texture that joins it
        }
        UiVertex c[4];
        for (int i = 0; i < 4; ++i) {
            glm::vec2 uv = q.uv[i];
            if (flipV)
                uv.y = 1.0f - uv.y;
            // A texture of 0, from an empty image or an unknown render texture, leaves the quad
            // drawn in its plain colour.
            c[i] = {q.corners[i], uv, q.color, tex != 0 ? 1.0f : 0.0f};
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            verts_.push_back(c[i]);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where
    // the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("u_screen", glm::vec2(screen));
    program_.Set("u_tex", 0);
    glBindSampler(0, resources_.clampSampler());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(UiVertex)), verts_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    GLuint boundTex = ~0U;
    int scissor = -1;  // unknown
    glm::vec4 boundClip{-1.0f};
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        const GLint end = r + 1 < runs_.size() ? runs_[r + 1].first : static_cast<GLint>(verts_.size());
        if (run.clipped) {
            if (scissor != 1) {
                glEnable(GL_SCISSOR_TEST);
                scissor = 1;
            }
            if (run.clip != boundClip) {
                // The clip holds two corners, while GL wants a corner and a size. An inverted
                // clip, say x from 50 to 40, becomes width 0 and draws nothing; a negative size
                // would be a GL error.
                glScissor(static_cast<GLint>(run.clip.x), static_cast<GLint>(run.clip.y),
                          static_cast<GLsizei>(std::max(0.0f, run.clip.z - run.clip.x)),
                          static_cast<GLsizei>(std::max(0.0f, run.clip.w - run.clip.y)));
                boundClip = run.clip;
            }
        } else if (scissor != 0) {
            glDisable(GL_SCISSOR_TEST);
            scissor = 0;
        }
        if (run.tex != boundTex) {
            glBindTexture(GL_TEXTURE_2D, run.tex);
            boundTex = run.tex;
        }
        glDrawArrays(GL_TRIANGLES, run.first, end - run.first);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindSampler(0, 0);
}

}  // namespace engine::gl
