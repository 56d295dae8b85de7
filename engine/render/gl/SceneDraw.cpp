/*
 * Draws one camera's view of a frame into a target: opaque meshes, the water behind them, blended
 * meshes, lines and billboards, additive glows, then the post effects. DrawCamera sorts the items
 * and sets the GL state, and the helpers it calls rely on that state being set. Every scene draw
 * goes through SetMaterial, which picks the program, before it sets its matrices and issues its
 * triangles. BeginFrame has to run before a frame's cameras, since the triangle counts that pace
 * the flushes build up across them.
 */
#include "engine/render/gl/SceneDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderMath.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

SceneDraw::SceneDraw(ResourceCache& resources) : resources_(resources) {
    water_.Create(kFarPlaneVertex, kWaterFragment, "water");
    effect_.Create(kFullscreenVertex, kEffectFragment, "effect");
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    SetupSceneAttributes();
    glBindVertexArray(0);
}

SceneDraw::~SceneDraw() {
    scratch_.Destroy();
    scene_.Destroy();
    water_.Destroy();
    effect_.Destroy();
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
}

// Both go back to zero together, because DrawCamera flushes on the difference between the triangle
// count and flushedAt_.
void SceneDraw::BeginFrame() {
    building_ = {};
    flushedAt_ = 0;
}

void SceneDraw::DrawCamera(const FrameData& f, const CameraView& cam, Target& target, glm::ivec4 vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside the
    // camera's rectangle.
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
    // The water is drawn at depth 1.0, equal to the cleared value, so GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    // Fins and leaves are single sheets seen from both sides; only meshes that say so are culled.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Set by hand to match the glDisable above, since SetCull trusts this flag and skips calls
    // that seem to change nothing.
    cullOn_ = false;
    scene_.BeginPass(f, cam);
    viewProj_ = cam.projection * cam.view;
    glBindSampler(0, resources_.repeatSampler());

    // Opaque front to back (hidden pixels are rejected before shading), the water behind them,
    // then blended meshes back to front, then additive glows.
    // The lists hold positions in cam.items, so each draw knows which of the mesh's versions this view wants.
    std::vector<uint32_t> opaque;
    std::vector<uint32_t> blended;
    std::vector<uint32_t> additive;
    for (uint32_t k = 0; k < cam.items.size(); ++k) {
        const DrawItem& it = f.items[cam.items[k]];
        ShaderKind kind = it.material->shader;
        if (kind == ShaderKind::Additive) {
            additive.push_back(k);
        } else if (kind != ShaderKind::NightVision && it.material->color().a < 0.999f) {
            // Alpha 0.99 lands here and 1.0 among the opaque. Night vision always writes alpha 1,
            // so it stays opaque whatever its colour; a texture's own alpha is not looked at.
            blended.push_back(k);
        } else {
            opaque.push_back(k);
        }
    }
    auto itemAt = [&](uint32_t k) -> const DrawItem& { return f.items[cam.items[k]]; };
    auto draw = [&](uint32_t k, Faces faces = Faces::All) {
        DrawItemNow(itemAt(k), k < cam.coarse.size() ? cam.coarse[k] : 0, cam, f.coarsePatchShare, faces);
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
        // A seabed 10 away with radius 200 gets key 210 and comes after a fish 30 away with radius
        // 1, key 31.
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
    // Blended surfaces are still hidden by opaque ones, but write no depth, so they cannot cut out
    // things drawn after them.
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
    // Each effect reads what the one before it wrote, so the order in the list matters.
    for (const PostEffectSettings& e : cam.effects) {
        DrawEffect(f, vp, target, e);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
}

// A layer outside 0 to 31 is never seen; the range test also keeps the shift defined. Layer 3 is
// seen when the mask has 8 set.
bool SceneDraw::LayerInMask(int layer, uint32_t mask) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1U) != 0;
}

void SceneDraw::DrawWater(const FrameData& f, const CameraView& cam) {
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
    glBindVertexArray(resources_.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Picks the program for the material and `mode` and sets the material's uniforms on it.
void SceneDraw::SetMaterial(const Material& m, const std::shared_ptr<const UiImage>& tex, int mode) {
    // The texture and grain are looked up first because they choose the program, and uniforms can
    // be set only once it is in use. A missing or empty image gives 0 and the untextured program.
    const GLuint t = tex ? resources_.TextureFor(*tex, ResourceCache::Mipmaps::Built) : 0;
    const float grain = m.GetFloat("_Grain", 0.0f);
    Program& p = scene_.Use(mode, t != 0, grain > 0.0f);
    p.Set("u_color", m.color());
    p.Set("u_emission", m.GetColor("_Emission", glm::vec4(0)));
    p.Set("u_tiling", m.GetFloat("_Tiling", 1.0f));
    p.Set("u_grain", grain);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t);
}

// Draws one item, either whole or by patches. The faces argument picks which part of the mesh is
// drawn, so DrawCamera can go over the opaque items twice and switch culling once.
void SceneDraw::DrawItemNow(const DrawItem& it, int level, const CameraView& cam, float coarsePatchShare,
                            Faces faces) {
    const MeshPtr* version = &it.mesh;
    // Stops at the last coarse mesh there is: level 3 on a mesh with one coarse version gives that
    // version.
    for (int i = 0; i < level && (*version)->coarse; ++i)
        version = &(*version)->coarse;
    const MeshPtr& mesh = *version;
    const bool coarse = mesh != it.mesh;
    GpuMesh& g = resources_.MeshFor(mesh);
    // Counts the leading indices drawn one-sided. With 300 indices of which 240 are closed, the
    // one-sided pass draws 240 and the two-sided pass the other 60, from byte 960. A mesh in
    // patches, or one that asks for culling, counts as closed throughout.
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
    // The inverse transpose keeps normals at right angles to a stretched surface: doubling x
    // halves the normal's x. The shader restores the length.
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
            glDrawElements(GL_TRIANGLES, g.count - closed, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(closed) * sizeof(uint32_t)));
            CountDraw(static_cast<uint64_t>(g.count - closed));
        }
        return;
    }
    // Patched meshes come through here in the one-sided pass even when they are not to be culled,
    // so their own flag decides.
    SetCull(mesh->cullBackFaces);
    // Far patches come from the coarse mesh when it is split into the same patches.
    GpuMesh* far = nullptr;
    if (!coarse && it.mesh->coarse) {
        GpuMesh& c = resources_.MeshFor(it.mesh->coarse);
        if (c.chunks.size() == g.chunks.size())
            far = &c;
    }
    // The largest axis scale keeps the sphere around the patch: scale (1, 3, 2) turns radius 5
    // into 15.
    const float scale = std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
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
        // Ranges of 300 indices at 0 and 120 at 300 become one of 420 at 0. When last equals list,
        // that list already has an entry, so back() is valid.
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

void SceneDraw::CountDraw(uint64_t indices) {
    ++building_.drawCalls;
    building_.triangles += indices / 3;
}

// Every cull change after the start of DrawCamera has to go through here, or cullOn_ stops
// matching GL and a needed call is skipped.
void SceneDraw::SetCull(bool on) {
    if (on == cullOn_)
        return;
    cullOn_ = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Draws world-space triangles from memory. SetMaterial has to come first, since the matrices are
// set on the current program; they are identity because the vertices are already placed.
void SceneDraw::DrawStream(const std::vector<Vertex>& verts) {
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

// Builds a flat ribbon turned to the camera. Each point is pushed sideways by half the width, at
// right angles to both the line and the view; neighbouring segments share those edge points, so
// bends leave no gap. Three points give two quads, 12 vertices.
void SceneDraw::DrawLine(const LineItem& l, const CameraView& cam, int mode) {
    std::vector<Vertex> v;
    const size_t n = l.points.size();
    std::vector<glm::vec3> sides(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 d = i + 1 < n ? l.points[i + 1] - l.points[i] : l.points[i] - l.points[i - 1];
        glm::vec3 toCam = cam.position - l.points[i];
        glm::vec3 s = glm::cross(d, toCam);
        float len = glm::length(s);
        // Seen end on, the cross product shrinks to nothing; the ribbon then gets no width there
        // instead of dividing by zero.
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

void SceneDraw::DrawBillboards(const BillboardBatch& b, const CameraView& cam) {
    // The rows of the view matrix's rotation are the camera's axes in the world, so the quads face
    // the view.
    glm::vec3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
    glm::vec3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
    std::vector<Vertex> v;
    v.reserve(b.billboards.size() * 6);
    for (const Billboard& p : b.billboards) {
        // Half the size, turned: at rotation 0 the quad's axes are right and up, and after a
        // quarter turn they are up and minus right.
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
    // Mode 4 fades alpha to 0 at the quad's inscribed circle, found from the texture coordinates,
    // which makes round soft dots without a texture. Colours are in the vertices, so the batch
    // takes one draw.
    SetMaterial(m, nullptr, 4);
    DrawStream(v);
}

// Runs one effect over the camera's rectangle. A shader must not sample the texture it is writing
// to, so the target is first copied to scratch_ and read from there.
void SceneDraw::DrawEffect(const FrameData& f, glm::ivec4 viewport, Target& target,
                           const PostEffectSettings& e) {
    scratch_.Resize(target.size);
    // A blit obeys the scissor, which would limit the copy to the camera's rectangle.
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
    // The shader darkens half of each period, so 480 becomes 240 periods, each with one dark and
    // one bright line.
    effect_.Set("u_lines", e.scanLineCount * 0.5f);
    effect_.Set("u_vignette", e.vignette);
    effect_.Set("u_balance", e.whiteBalance);
    effect_.Set("u_time", static_cast<float>(f.time));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch_.color);
    glBindVertexArray(resources_.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
