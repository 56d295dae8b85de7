#pragma once
// What draws a frame: the OpenGL 3.3 backend when a context exists, the null
// backend otherwise (headless runs and tests). The renderer owns one.

#include <memory>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine {

// What the last frame cost a backend: mesh draw calls and the triangles they were given.
struct RenderStats {
    uint64_t drawCalls = 0;
    uint64_t triangles = 0;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(const FrameData& frame) = 0;
    // False for a backend that ignores what it is handed: the renderer then skips gathering the
    // scene (a headless battle with a thousand creatures would spend most of its frame on it).
    virtual bool wantsFrames() const { return true; }
    // The last frame's screen, RGBA rows from the top; false when the backend keeps no pixels.
    // Until the next frame: the GL backend composes the picture again from its scene buffer and
    // the interface list it was handed, which must still hold that frame's quads.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Blocks until the GPU has finished the frames handed to it (benchmarks time whole frames this way).
    virtual void WaitIdle() {}
    // Zero for a backend that draws nothing.
    virtual RenderStats lastFrameStats() const { return {}; }
};

// Draws nothing; counts frames so tests can see the renderer ran. Only one made with `keepFrames`
// is handed the gathered frames, and keeps the last for tests to read.
class NullRenderBackend : public IRenderBackend {
public:
    explicit NullRenderBackend(bool keepFrames = false) : keepFrames_(keepFrames) {}
    const char* name() const override { return "null"; }
    void Render(const FrameData& frame) override;
    bool wantsFrames() const override { return keepFrames_; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    uint64_t framesRendered() const { return frames_; }
    const FrameData* lastFrame() const { return last_ ? &*last_ : nullptr; }

private:
    bool keepFrames_ = false;
    uint64_t frames_ = 0;
    std::unique_ptr<FrameData> last_;
};

// The OpenGL 3.3 core backend, for the context that is current on this thread;
// null (logged) when the context is missing or older than 3.3.
std::unique_ptr<IRenderBackend> MakeGlBackend();

}  // namespace engine
