// The OpenGL 3.3 core backend: every camera into its target (the scene
// buffer or a render texture), effects, lines and billboards, then the scene
// buffer scaled up into the window and the interface quads over it.
#include <algorithm>
#include <map>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderMath.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/ScenePrograms.h"

namespace engine {

namespace {

using gl::GpuMesh;
using gl::GpuTexture;
using gl::Program;
using gl::SetupSceneAttributes;
using gl::Target;
using gl::UiVertex;

class GlBackend : public IRenderBackend {
public:
    GlBackend() {
        water_.Create(gl::kFarPlaneVertex, gl::kWaterFragment, "water");
        effect_.Create(gl::kFullscreenVertex, gl::kEffectFragment, "effect");
        ui_.Create(gl::kUiVertex, gl::kUiFragment, "interface");
        upscale_.Create(gl::kFullscreenVertex, gl::kCopyFragment, "upscale");
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &streamVao_);
        glGenBuffers(1, &streamVbo_);
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        SetupSceneAttributes();
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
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
        glGenSamplers(1, &repeatSampler_);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glGenSamplers(1, &clampSampler_);
        glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    ~GlBackend() override {
        for (auto& [id, m] : meshes_)
            FreeMesh(m);
        for (auto& [id, t] : textures_)
            glDeleteTextures(1, &t.id);
        for (auto& [id, t] : renderTargets_)
            t.Destroy();
        screen_.Destroy();
        sceneBuffer_.Destroy();
        scratch_.Destroy();
        scene_.Destroy();
        water_.Destroy();
        effect_.Destroy();
        ui_.Destroy();
        upscale_.Destroy();
        GLuint vaos[] = {emptyVao_, streamVao_, uiVao_};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[] = {streamVbo_, uiVbo_};
        glDeleteBuffers(2, bufs);
        GLuint samplers[] = {repeatSampler_, clampSampler_};
        glDeleteSamplers(2, samplers);
    }

    const char* name() const override { return "gl"; }

    void Render(const FrameData& frame) override {
        ++frameCount_;
        building_ = {};
        flushedAt_ = 0;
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
            DrawCamera(frame, cam);
        }
        // Straight into the window, which the driver swaps; a screenshot composes the same
        // picture again into a buffer of its own (ReadPixels).
        lastScreen_ = frame.screen;
        lastUi_ = frame.ui;
        Compose(0, frame.screen, frame.ui);
        if (frameCount_ % 300 == 0) {
            SweepMeshes();
        }
        stats_ = building_;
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
            DrawUi(fbo, screen, *ui);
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
        glBindSampler(0, clampSampler_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindSampler(0, 0);
    }

    Target& TargetFor(const CameraView& cam) {
        if (cam.target == 0)
            return sceneBuffer_;
        Target& t = renderTargets_[cam.target];
        if (t.fbo == 0 || t.size != cam.targetSize) {
            t.Resize(cam.targetSize);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        return t;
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

    void DrawCamera(const FrameData& f, const CameraView& cam) {
        Target& target = TargetFor(cam);
        const glm::ivec4 vp = ViewportIn(target, cam, f.screen);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(vp.x, vp.y, vp.z, vp.w);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (cam.clearFlags) {
            case CameraClearFlags::SolidColor:
                glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Water:
                glClear(GL_DEPTH_BUFFER_BIT);  // the water itself comes after the opaque meshes
                break;
            case CameraClearFlags::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Fins and leaves are single sheets seen from both sides; only meshes that say so are culled.
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        cullOn_ = false;
        scene_.BeginPass(f, cam);
        viewProj_ = cam.projection * cam.view;
        glBindSampler(0, repeatSampler_);

        // Opaque front to back (hidden pixels are rejected before shading), the water behind them,
        // then blended meshes back to front, then additive glows.
        // The lists hold positions in cam.items, so each draw knows whether this view wants the coarse mesh.
        std::vector<uint32_t> opaque;
        std::vector<uint32_t> blended;
        std::vector<uint32_t> additive;
        for (uint32_t k = 0; k < cam.items.size(); ++k) {
            const DrawItem& it = f.items[cam.items[k]];
            ShaderKind kind = it.material->shader;
            if (kind == ShaderKind::Additive) {
                additive.push_back(k);
            } else if (kind != ShaderKind::NightVision && it.material->color().a < 0.999f) {
                blended.push_back(k);
            } else {
                opaque.push_back(k);
            }
        }
        auto itemAt = [&](uint32_t k) -> const DrawItem& { return f.items[cam.items[k]]; };
        auto draw = [&](uint32_t k, Faces faces = Faces::All) {
            DrawItemNow(itemAt(k), k < cam.coarse.size() && cam.coarse[k] != 0, cam, f.coarsePatchShare,
                        faces);
            // A software rasteriser turns vertices into binned triangles on this thread and shades
            // them on its own threads only once the batch is flushed: handing it over every few
            // thousand triangles lets both run at once (a fifth off the frame on two cores).
            if (building_.triangles - flushedAt_ >= kFlushEveryTriangles) {
                glFlush();
                flushedAt_ = building_.triangles;
            }
        };
        auto distance = [&](uint32_t k) { return glm::length(glm::vec3(itemAt(k).model[3]) - cam.position); };
        // Big things (the seabed) go last among the opaque ones: whatever stands on them hides
        // some of their pixels first. The rest nearest first.
        auto opaqueKey = [&](uint32_t k) {
            return glm::length(itemAt(k).boundsCentre - cam.position) + itemAt(k).boundsRadius;
        };
        std::sort(opaque.begin(), opaque.end(),
                  [&](uint32_t a, uint32_t b) { return opaqueKey(a) < opaqueKey(b); });
        std::sort(blended.begin(), blended.end(),
                  [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });
        glDisable(GL_BLEND);
        // The one-sided surfaces first, which hide the most, then the sheets seen from both sides:
        // culling is switched once, not twice for every creature.
        for (uint32_t k : opaque)
            draw(k, Faces::OneSided);
        for (uint32_t k : opaque)
            draw(k, Faces::TwoSided);
        if (cam.clearFlags == CameraClearFlags::Water) {
            DrawWater(f, cam);
            scene_.Forget();  // the water's program is in use now
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (uint32_t k : blended)
            draw(k);
        for (const LineItem& l : f.lines) {
            if (!l.additive && LayerInMask(l.layer, cam.cullingMask))
                DrawLine(l, cam, 1);
        }
        for (const BillboardBatch& b : f.billboards) {
            if (!b.additive && LayerInMask(b.layer, cam.cullingMask))
                DrawBillboards(b, cam);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        for (uint32_t k : additive)
            draw(k);
        for (const LineItem& l : f.lines) {
            if (l.additive && LayerInMask(l.layer, cam.cullingMask))
                DrawLine(l, cam, 2);
        }
        for (const BillboardBatch& b : f.billboards) {
            if (b.additive && LayerInMask(b.layer, cam.cullingMask))
                DrawBillboards(b, cam);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        SetCull(false);
        glBindSampler(0, 0);
        for (const PostEffectSettings& e : cam.effects) {
            DrawEffect(f, vp, target, e);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
    }

    static bool LayerInMask(int layer, uint32_t mask) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1U) != 0;
    }

    void DrawWater(const FrameData& f, const CameraView& cam) {
        SetCull(false);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        water_.Use();
        water_.Set("u_invViewProj", glm::inverse(cam.projection * cam.view));
        water_.Set("u_camPos", cam.position);
        water_.Set("u_lightDir", f.light.hasDirectional ? f.light.direction : glm::vec3(0, -1, 0));
        water_.Set("u_fogColor", f.settings.fogColor);
        water_.Set("u_fogColorTop", f.settings.fogColorTop);
        water_.Set("u_time", static_cast<float>(f.time));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // Picks the program for the material and `mode` and sets the material's uniforms on it.
    void SetMaterial(const Material& m, const std::shared_ptr<const UiImage>& tex, int mode) {
        const GLuint t = tex ? TextureFor(*tex) : 0;
        const float grain = m.GetFloat("_Grain", 0.0f);
        Program& p = scene_.Use(mode, t != 0, grain > 0.0f);
        p.Set("u_color", m.color());
        p.Set("u_emission", m.GetColor("_Emission", glm::vec4(0)));
        p.Set("u_tiling", m.GetFloat("_Tiling", 1.0f));
        p.Set("u_grain", grain);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t);
    }

    // Which faces of a mesh a draw takes: its one-sided part (Mesh::closedIndexCount, or all of it
    // when it culls back faces; a mesh split into patches counts as one-sided), the rest, or both.
    enum class Faces { All, OneSided, TwoSided };

    void DrawItemNow(const DrawItem& it, bool coarse, const CameraView& cam, float coarsePatchShare,
                     Faces faces) {
        const MeshPtr& mesh = coarse && it.mesh->coarse ? it.mesh->coarse : it.mesh;
        GpuMesh& g = MeshFor(mesh);
        const GLsizei closed = mesh->cullBackFaces || !g.chunks.empty()
                                   ? g.count
                                   : std::min(g.count, static_cast<GLsizei>(mesh->closedIndexCount));
        if ((faces == Faces::OneSided && closed == 0) || (faces == Faces::TwoSided && closed == g.count))
            return;
        int mode = 0;
        switch (it.material->shader) {
            case ShaderKind::Lit:
                mode = 0;
                break;
            case ShaderKind::Unlit:
                mode = 1;
                break;
            case ShaderKind::Additive:
                mode = 2;
                break;
            case ShaderKind::NightVision:
                mode = 3;
                break;
        }
        SetMaterial(*it.material, it.texture, mode);
        // The view and projection are left-handed, so outward faces wind clockwise on screen;
        // a mirroring transform turns them the other way.
        glFrontFace(glm::determinant(glm::mat3(it.model)) < 0.0f ? GL_CCW : GL_CW);
        scene_.current().Set("u_model", it.model);
        scene_.current().Set("u_normalMat", glm::mat3(glm::transpose(glm::inverse(it.model))));
        glBindVertexArray(g.vao);
        if (g.chunks.empty()) {
            // A body drawn one-sided, its fins from both sides.
            if (closed > 0 && faces != Faces::TwoSided) {
                SetCull(true);
                glDrawElements(GL_TRIANGLES, closed, GL_UNSIGNED_INT, nullptr);
                CountDraw(static_cast<uint64_t>(closed));
            }
            if (closed < g.count && faces != Faces::OneSided) {
                SetCull(false);
                glDrawElements(
                    GL_TRIANGLES, g.count - closed, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(closed) * sizeof(uint32_t)));
                CountDraw(static_cast<uint64_t>(g.count - closed));
            }
            return;
        }
        SetCull(mesh->cullBackFaces);
        // Far patches come from the coarse mesh when it is split into the same patches.
        GpuMesh* far = nullptr;
        if (!coarse && it.mesh->coarse) {
            GpuMesh& c = MeshFor(it.mesh->coarse);
            if (c.chunks.size() == g.chunks.size())
                far = &c;
        }
        const float scale =
            std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                      glm::length(glm::vec3(it.model[2]))});
        // Neighbouring patches in view are drawn as one range, near ones first, then the far ones.
        std::vector<PatchRun>& nearRuns = nearRuns_;
        std::vector<PatchRun>& farRuns = farRuns_;
        nearRuns.clear();
        farRuns.clear();
        int last = -1;  // which list the previous patch went to: 0 near, 1 far, -1 none
        for (size_t k = 0; k < g.chunks.size(); ++k) {
            const MeshChunk& c = g.chunks[k];
            glm::vec3 centre = glm::vec3(it.model * glm::vec4(c.centre, 1.0f));
            const float radius = c.radius * scale;
            if (!SphereInFrustum(viewProj_, centre, radius)) {
                last = -1;
                continue;
            }
            const bool useFar =
                far != nullptr && ScreenShare(cam.view, cam.projection, centre, radius) < coarsePatchShare;
            const MeshChunk& src = useFar ? far->chunks[k] : c;
            std::vector<PatchRun>& runs = useFar ? farRuns : nearRuns;
            const int list = useFar ? 1 : 0;
            if (last == list && runs.back().first + runs.back().count == src.firstIndex) {
                runs.back().count += src.indexCount;
            } else {
                runs.push_back({src.firstIndex, src.indexCount});
            }
            last = list;
        }
        auto drawRuns = [&](const std::vector<PatchRun>& runs) {
            for (const PatchRun& r : runs) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
                CountDraw(r.count);
            }
        };
        drawRuns(nearRuns);
        if (!farRuns.empty()) {
            glBindVertexArray(far->vao);
            drawRuns(farRuns);
        }
    }

    void CountDraw(uint64_t indices) {
        ++building_.drawCalls;
        building_.triangles += indices / 3;
    }

    void SetCull(bool on) {
        if (on == cullOn_)
            return;
        cullOn_ = on;
        if (on)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }

    void DrawStream(const std::vector<Vertex>& verts) {
        if (verts.empty())
            return;
        SetCull(false);
        scene_.current().Set("u_model", glm::mat4(1.0f));
        scene_.current().Set("u_normalMat", glm::mat3(1.0f));
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    }

    void DrawLine(const LineItem& l, const CameraView& cam, int mode) {
        std::vector<Vertex> v;
        const size_t n = l.points.size();
        std::vector<glm::vec3> sides(n);
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 d = i + 1 < n ? l.points[i + 1] - l.points[i] : l.points[i] - l.points[i - 1];
            glm::vec3 toCam = cam.position - l.points[i];
            glm::vec3 s = glm::cross(d, toCam);
            float len = glm::length(s);
            sides[i] = len > 1e-8f ? s / len * (l.width * 0.5f) : glm::vec3(0);
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            glm::vec3 a0 = l.points[i] - sides[i], a1 = l.points[i] + sides[i];
            glm::vec3 b0 = l.points[i + 1] - sides[i + 1], b1 = l.points[i + 1] + sides[i + 1];
            glm::vec3 nrm = glm::normalize(cam.position - l.points[i] + glm::vec3(0, 1e-6f, 0));
            for (glm::vec3 p : {a0, a1, b1, a0, b1, b0})
                v.push_back({p, nrm, glm::vec4(1), {0, 0}});
        }
        Material m;
        m.SetMainColor(l.color);
        SetMaterial(m, nullptr, mode == 2 ? 2 : 1);
        DrawStream(v);
    }

    void DrawBillboards(const BillboardBatch& b, const CameraView& cam) {
        glm::vec3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
        glm::vec3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
        std::vector<Vertex> v;
        v.reserve(b.billboards.size() * 6);
        for (const Billboard& p : b.billboards) {
            float c = std::cos(p.rotation) * p.size * 0.5f;
            float s = std::sin(p.rotation) * p.size * 0.5f;
            glm::vec3 r = right * c + up * s;
            glm::vec3 u = up * c - right * s;
            Vertex q[4] = {{p.position - r - u, -glm::vec3(cam.view[2]), p.color, {0, 0}},
                           {p.position + r - u, -glm::vec3(cam.view[2]), p.color, {1, 0}},
                           {p.position + r + u, -glm::vec3(cam.view[2]), p.color, {1, 1}},
                           {p.position - r + u, -glm::vec3(cam.view[2]), p.color, {0, 1}}};
            for (int i : {0, 1, 2, 0, 2, 3})
                v.push_back(q[i]);
        }
        Material m;
        SetMaterial(m, nullptr, 4);
        DrawStream(v);
    }

    void DrawEffect(const FrameData& f, glm::ivec4 viewport, Target& target, const PostEffectSettings& e) {
        scratch_.Resize(target.size);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.fbo);
        glBlitFramebuffer(0, 0, target.size.x, target.size.y, 0, 0, target.size.x, target.size.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        effect_.Use();
        effect_.Set("u_src", 0);
        effect_.Set("u_rect", glm::vec4(viewport));
        effect_.Set("u_srcSize", glm::vec2(target.size));
        effect_.Set("u_tint", e.tint);
        effect_.Set("u_brightness", e.brightness);
        effect_.Set("u_noise", e.noise);
        effect_.Set("u_scan", e.scanLines);
        effect_.Set("u_lines", e.scanLineCount * 0.5f);
        effect_.Set("u_vignette", e.vignette);
        effect_.Set("u_balance", e.whiteBalance);
        effect_.Set("u_time", static_cast<float>(f.time));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scratch_.color);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
    }

    // One upload of every quad, then one draw per run of quads that share a texture and a clip.
    // Plain-colour quads say so in their vertices, so they join whatever run they fall in.
    void DrawUi(GLuint fbo, glm::ivec2 screen, const UiDrawList& list) {
        if (list.quads.empty())
            return;
        using Run = UiRun;
        uiVerts_.clear();
        uiRuns_.clear();
        uiVerts_.reserve(list.quads.size() * 6);
        for (const UiQuad& q : list.quads) {
            GLuint tex = 0;
            bool flipV = false;
            if (q.renderTexture != 0) {
                auto it = renderTargets_.find(q.renderTexture);
                tex = it != renderTargets_.end() ? it->second.color : 0;
                flipV = true;  // render textures keep GL's bottom-up rows
            } else if (q.image != nullptr) {
                tex = TextureFor(*q.image);
            }
            const bool fresh = uiRuns_.empty();
            const Run* last = fresh ? nullptr : &uiRuns_.back();
            const bool sameClip =
                !fresh && last->clipped == q.clipped && (!q.clipped || last->clip == q.clip);
            if (fresh || !sameClip || (tex != 0 && last->tex != 0 && last->tex != tex)) {
                uiRuns_.push_back({static_cast<GLint>(uiVerts_.size()), tex, q.clipped, q.clip});
            } else if (tex != 0) {
                uiRuns_.back().tex = tex;  // a run of plain quads takes the first texture that joins it
            }
            UiVertex c[4];
            for (int i = 0; i < 4; ++i) {
                glm::vec2 uv = q.uv[i];
                if (flipV)
                    uv.y = 1.0f - uv.y;
                c[i] = {q.corners[i], uv, q.color, tex != 0 ? 1.0f : 0.0f};
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                uiVerts_.push_back(c[i]);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui_.Use();
        ui_.Set("u_screen", glm::vec2(screen));
        ui_.Set("u_tex", 0);
        glBindSampler(0, clampSampler_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(UiVertex)),
                     uiVerts_.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        GLuint boundTex = ~0U;
        int scissor = -1;  // unknown
        glm::vec4 boundClip{-1.0f};
        for (size_t r = 0; r < uiRuns_.size(); ++r) {
            const UiRun& run = uiRuns_[r];
            const GLint end =
                r + 1 < uiRuns_.size() ? uiRuns_[r + 1].first : static_cast<GLint>(uiVerts_.size());
            if (run.clipped) {
                if (scissor != 1) {
                    glEnable(GL_SCISSOR_TEST);
                    scissor = 1;
                }
                if (run.clip != boundClip) {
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

    GLuint TextureFor(const UiImage& image) {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
            return 0;
        }
        GpuTexture& t = textures_[image.id];
        if (t.id == 0 || t.version != image.version) {
            if (t.id == 0)
                glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            t.version = image.version;
        }
        return t.id;
    }

    GpuMesh& MeshFor(const MeshPtr& mesh) {
        GpuMesh& g = meshes_[mesh->id()];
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

    static void FreeMesh(GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }

    // Meshes nobody holds any more (a destroyed object's own mesh) give their buffers back.
    void SweepMeshes() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.source.expired()) {
                FreeMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    Program water_, effect_, ui_, upscale_;
    gl::ScenePrograms scene_;
    GLuint emptyVao_ = 0, streamVao_ = 0, streamVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
    GLuint repeatSampler_ = 0, clampSampler_ = 0;
    Target screen_;  // a screenshot's picture, made when one is asked for
    Target scratch_;
    Target sceneBuffer_;                  // the 3D view of the screen cameras, at the scene scale
    glm::ivec2 lastScreen_{0};            // the last frame's screen size and interface,
    const UiDrawList* lastUi_ = nullptr;  // for ReadPixels
    std::unordered_map<uint32_t, Target> renderTargets_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    uint64_t frameCount_ = 0;
    static constexpr uint64_t kFlushEveryTriangles = 2500;
    uint64_t flushedAt_ = 0;    // building_.triangles at the last hand-over
    bool cullOn_ = false;       // GL_CULL_FACE as last set while drawing meshes
    glm::mat4 viewProj_{1.0f};  // of the camera being drawn
    struct PatchRun {           // a range of a split mesh's indices
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<PatchRun> nearRuns_, farRuns_;  // reused from draw to draw
    RenderStats building_, stats_;              // this frame's so far, the last whole frame's
    // Kept between frames so the interface's per-frame arrays do not reallocate.
    std::vector<UiVertex> uiVerts_;
    struct UiRun {
        GLint first;
        GLuint tex;
        bool clipped;
        glm::vec4 clip;
    };
    std::vector<UiRun> uiRuns_;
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
