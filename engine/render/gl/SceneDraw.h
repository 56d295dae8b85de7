#pragma once
// The 3D part of a frame: one camera at a time into its target. Opaque meshes
// front to back (the one-sided surfaces first, then the sheets seen from both
// sides), the water behind them, blended meshes back to front, lines and
// billboards, additive glows, then the camera's full-screen effects.

#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/ResourceCache.h"
#include "engine/render/gl/ScenePrograms.h"

namespace engine::gl {

class SceneDraw {
public:
    explicit SceneDraw(ResourceCache& resources);
    ~SceneDraw();
    SceneDraw(const SceneDraw&) = delete;
    SceneDraw& operator=(const SceneDraw&) = delete;

    // A new frame: its draw counts start from zero.
    void BeginFrame();
    // `cam` into `target`, in the pixels `viewport` (x, y, width, height) of it.
    void DrawCamera(const FrameData& f, const CameraView& cam, Target& target, glm::ivec4 viewport);
    // Draw calls and triangles of the frame so far.
    const RenderStats& stats() const { return building_; }

private:
    // Which faces of a mesh a draw takes: its one-sided part (Mesh::closedIndexCount, or all of it
    // when it culls back faces; a mesh split into patches counts as one-sided), the rest, or both.
    enum class Faces { All, OneSided, TwoSided };
    struct PatchRun {  // a range of a split mesh's indices
        uint32_t first = 0;
        uint32_t count = 0;
    };
    static constexpr uint64_t kFlushEveryTriangles = 2500;

    static bool LayerInMask(int layer, uint32_t mask);
    void DrawWater(const FrameData& f, const CameraView& cam);
    // Picks the program for the material and `mode` and sets the material's uniforms on it.
    void SetMaterial(const Material& m, const std::shared_ptr<const UiImage>& tex, int mode);
    void DrawItemNow(const DrawItem& it, int level, const CameraView& cam, float coarsePatchShare,
                     Faces faces);
    void CountDraw(uint64_t indices);
    void SetCull(bool on);
    void DrawStream(const std::vector<Vertex>& verts);
    void DrawLine(const LineItem& l, const CameraView& cam, int mode);
    void DrawBillboards(const BillboardBatch& b, const CameraView& cam);
    void DrawEffect(const FrameData& f, glm::ivec4 viewport, Target& target, const PostEffectSettings& e);

    ResourceCache& resources_;
    Program water_, effect_;
    ScenePrograms scene_;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    Target scratch_;                            // a copy of the target for its full-screen effects
    uint64_t flushedAt_ = 0;                    // building_.triangles at the last hand-over
    bool cullOn_ = false;                       // GL_CULL_FACE as last set while drawing meshes
    glm::mat4 viewProj_{1.0f};                  // of the camera being drawn
    std::vector<PatchRun> nearRuns_, farRuns_;  // reused from draw to draw
    RenderStats building_;
};

}  // namespace engine::gl
