// The OpenGL 3.3 core backend: every camera into its target (the scene
// buffer or a render texture), then the scene buffer scaled up into the
// window and the interface quads over it. The 3D draws are SceneDraw's, the
// interface InterfaceDraw's, the GL objects they share ResourceCache's.
#include <algorithm>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/InterfaceDraw.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/SceneDraw.h"

namespace engine {

namespace {

using gl::Program;
using gl::Target;

class GlBackend : public IRenderBackend {
public:
    GlBackend() : scene_(resources_), interface_(resources_) {
        upscale_.Create(gl::kFullscreenVertex, gl::kCopyFragment, "upscale");
    }

    ~GlBackend() override {
        screen_.Destroy();
        sceneBuffer_.Destroy();
        upscale_.Destroy();
    }

    const char* name() const override { return "gl"; }

    void Render(const FrameData& frame) override {
        ++frameCount_;
        resources_.SetFrame(frameCount_);
        scene_.BeginFrame();
        // Shading every pixel of the 3D view is most of a frame's cost on a software rasteriser;
        // the view is drawn smaller and scaled up smoothly, the interface stays sharp on top.
        const glm::ivec2 sceneSize = glm::max(
            glm::ivec2(glm::round(glm::vec2(frame.screen) * std::clamp(frame.sceneScale, 0.25f, 1.0f))),
            glm::ivec2(1));
        sceneBuffer_.Resize(sceneSize);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneBuffer_.fbo);
        glViewport(0, 0, sceneSize.x, sceneSize.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraView& cam : frame.cameras) {
            Target& target =
                cam.target == 0 ? sceneBuffer_ : resources_.RenderTarget(cam.target, cam.targetSize);
            scene_.DrawCamera(frame, cam, target, ViewportIn(target, cam, frame.screen));
        }
        // Straight into the window, which the driver swaps; a screenshot composes the same
        // picture again into a buffer of its own (ReadPixels).
        lastScreen_ = frame.screen;
        lastUi_ = frame.ui;
        Compose(0, frame.screen, frame.ui);
        if (frameCount_ % 300 == 0) {
            resources_.SweepMeshes();
            resources_.SweepTextures();
        }
        stats_ = scene_.stats();
    }

    RenderStats lastFrameStats() const override { return stats_; }

    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
        if (sceneBuffer_.fbo == 0 || lastScreen_.x <= 0 || lastScreen_.y <= 0)
            return false;
        screen_.Resize(lastScreen_);
        Compose(screen_.fbo, lastScreen_, lastUi_);
        width = screen_.size.x;
        height = screen_.size.y;
        std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL rows start at the bottom; pictures start at the top.
        rgba.resize(raw.size());
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                        rgba.data() + static_cast<size_t>(y) * row);
        }
        return true;
    }

    void WaitIdle() override { glFinish(); }

private:
    // The frame's picture in `fbo` (0: the window): the 3D view copied or scaled up to the whole
    // screen, the interface over it.
    void Compose(GLuint fbo, glm::ivec2 screen, const UiDrawList* ui) {
        if (sceneBuffer_.size == screen) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneBuffer_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        } else {
            Upscale(fbo, screen);
        }
        if (ui != nullptr) {
            interface_.Draw(fbo, screen, *ui);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The scene buffer smoothly onto the whole of `fbo`, replacing what was there.
    void Upscale(GLuint fbo, glm::ivec2 screen) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        upscale_.Use();
        upscale_.Set("u_src", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneBuffer_.color);
        glBindSampler(0, resources_.clampSampler());
        glBindVertexArray(resources_.emptyVao());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindSampler(0, 0);
    }

    // A screen camera's viewport in the pixels of the (possibly smaller) scene buffer.
    glm::ivec4 ViewportIn(const Target& target, const CameraView& cam, glm::ivec2 screen) const {
        if (cam.target != 0 || target.size == screen)
            return cam.viewport;
        glm::vec2 k = glm::vec2(target.size) / glm::vec2(screen);
        glm::ivec2 lo = glm::ivec2(glm::round(glm::vec2(cam.viewport.x, cam.viewport.y) * k));
        glm::ivec2 hi = glm::ivec2(
            glm::round(glm::vec2(cam.viewport.x + cam.viewport.z, cam.viewport.y + cam.viewport.w) * k));
        return {lo, glm::max(hi - lo, glm::ivec2(1))};
    }

    // Declared first: the draws below use it, and it outlives them.
    gl::ResourceCache resources_;
    gl::SceneDraw scene_;
    gl::InterfaceDraw interface_;
    Program upscale_;
    Target screen_;                       // a screenshot's picture, made when one is asked for
    Target sceneBuffer_;                  // the 3D view of the screen cameras, at the scene scale
    glm::ivec2 lastScreen_{0};            // the last frame's screen size and interface,
    const UiDrawList* lastUi_ = nullptr;  // for ReadPixels
    uint64_t frameCount_ = 0;
    RenderStats stats_;  // of the last whole frame
};

}  // namespace

std::unique_ptr<IRenderBackend> MakeGlBackend() {
    int version = epoxy_gl_version();
    if (version < 33) {
        log::Error("GL renderer: needs OpenGL 3.3 or newer, the context offers {}.{}; drawing nothing",
                   version / 10, version % 10);
        return nullptr;
    }
    log::Info("GL renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::make_unique<GlBackend>();
}

}  // namespace engine
