/*
 * Gathers the active scene components into one FrameData and hands it to a backend. RunPhase
 * drives it: the interface list is refilled, BuildFrame collects the scene, the backend draws, and
 * the presenter is called. BuildFrame settles the view scale first, then gathers meshes, lights,
 * lines and billboards, and comes to the cameras last, because each camera's view holds indices
 * into the gathered meshes. Texture and render-texture lookups are cached by name for the
 * renderer's lifetime. The rest ties render settings and component types to the names used in
 * documents.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureLoader.h"

namespace engine {

void NullRenderBackend::Render(const FrameData& frame) {
    ++frames_;
    if (keepFrames_) {
        // The copy keeps addresses as they are: its ui and material pointers still lead to the
        // renderer's live list and the components' materials, not to a snapshot.
        last_ = std::make_unique<FrameData>(frame);
    }
}

Renderer::Renderer(World& world) : world_(world), backend_(std::make_unique<NullRenderBackend>()) {
    world_.AddSystem(FramePhase::Render, this);
}

Renderer::~Renderer() {
    // The world was given this object's address, so it must be taken back before the object is
    // gone.
    world_.RemoveSystem(FramePhase::Render, this);
}

void Renderer::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    // Null falls back to the null backend, so backend_ always points at something and RunPhase
    // needs no check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

uint32_t Renderer::RenderTextureId(std::string_view name) {
    if (auto it = renderTextures_.find(name); it != renderTextures_.end()) {
        return it->second;
    }
    // Ids start at 1 because BuildFrame uses target 0 for a camera with no render texture. Nothing
    // is removed from the map, so size + 1 is unused.
    auto id = static_cast<uint32_t>(renderTextures_.size() + 1);
    renderTextures_.emplace(std::string(name), id);
    return id;
}

std::shared_ptr<const UiImage> Renderer::Texture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second;
    }
    std::shared_ptr<const UiImage> image;
    Environment* env = world_.FindService<Environment>();
    Resources* res = env != nullptr ? env->resources() : nullptr;
    std::filesystem::path file = res != nullptr ? res->Locate(path) : std::filesystem::path(path);
    if (file.empty() || !std::filesystem::exists(file)) {
        log::Error("texture \"{}\" not found in the resources; drawing without it", path);
    } else if (auto loaded = LoadImageFile(file)) {
        image = std::make_shared<const UiImage>(std::move(*loaded));
    }
    // A failure is remembered too, so a missing picture is reported once, not every frame.
    textures_.emplace(path, image);
    return image;
}

void Renderer::SetSceneScale(float scale) {
    if (!(scale >= 0.25f && scale <= 1.0f)) {  // also NaN
        // 1.5 becomes 1 and 0.1 becomes 0.25, while NaN and the infinities take the default.
        float clamped = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : kDefaultSceneScale;
        log::Warning("render.sceneScale {} is outside 0.25..1; using {}", scale, clamped);
        scale = clamped;
    }
    sceneScale_ = scale;
}

void Renderer::ReadScaleSettings() {
    Environment* env = world_.FindService<Environment>();
    // Until an Environment exists this returns without setting the flag, so it tries again next
    // frame; after that the settings are not read again.
    if (sceneScaleFromSettings_ || env == nullptr) {
        return;
    }
    sceneScaleFromSettings_ = true;
    const Settings& settings = env->settings;
    // Without the key, a scale set earlier through SetSceneScale is kept; with it, the setting
    // replaces that.
    if (settings.Has("render.sceneScale")) {
        SetSceneScale(static_cast<float>(settings.GetDouble("render.sceneScale", kDefaultSceneScale)));
    }
    if (!settings.GetBool("render.dynamicScale", true)) {
        return;
    }
    DynamicResolution::Options options;
    const double floor = settings.GetDouble("render.sceneScaleFloor", kDefaultSceneScaleFloor);
    if (!(floor >= 0.25 && floor <= 1.0)) {  // also NaN
        log::Warning("render.sceneScaleFloor {} is outside 0.25..1; using {}", floor,
                     kDefaultSceneScaleFloor);
    } else {
        options.floor = static_cast<float>(floor);
    }
    // A starting scale below the floor pulls the floor down to it: 0.4 with a floor of 0.5 gives
    // 0.4, so adapting starts within its own range.
    options.floor = std::min(options.floor, sceneScale_);
    // Seconds per frame: a target of 50 gives 0.02. At least 1 is used, so a target of zero cannot
    // divide by zero.
    options.budget = 1.0 / std::max(1, world_.time().targetFrameRate);
    dynamicScale_.emplace(options);
}

void Renderer::AdaptScale() {
    // Each reading is taken once: a frame the window loop skipped drawing leaves none behind.
    double& frameSeconds = world_.time().lastFrameWorkSeconds;
    const double seconds = std::exchange(frameSeconds, 0.0);
    if (!dynamicScale_ || seconds <= 0.0) {
        return;
    }
    const float next = dynamicScale_->Update(sceneScale_, seconds);
    if (next != sceneScale_) {
        log::Info("view scale {:.2f} -> {:.2f} to hold {:.1f} ms a frame (the last took {:.1f} ms)",
                  sceneScale_, next, dynamicScale_->options().budget * 1e3, seconds * 1e3);
        sceneScale_ = next;
    }
}

// The order matters: the scale is settled before it is copied into the frame, and the meshes are
// complete before any camera indexes them. Everything gathered is cleared first, as the same
// FrameData may come back each frame.
void Renderer::BuildFrame(FrameData& f) {
    ReadScaleSettings();
    AdaptScale();
    f.screen = {std::max(1, world_.screen().width), std::max(1, world_.screen().height)};
    f.sceneScale = sceneScale_;
    f.time = world_.time().unscaledTime;
    f.coarsePatchShare = kCoarsePatchBelowShare;
    f.settings = settings_;
    f.ui = &ui_;
    f.cameras.clear();
    f.items.clear();
    f.lines.clear();
    f.billboards.clear();

    // Meshes, with bounding spheres for culling.
    for (MeshRenderer* r : world_.Service<ActiveSet<MeshRenderer>>().items()) {
        MeshFilter* filter = r->GetComponent<MeshFilter>();
        MeshPtr mesh = filter != nullptr ? filter->mesh() : nullptr;
        if (!mesh || mesh->indices.empty()) {
            continue;
        }
        DrawItem item;
        item.mesh = mesh;
        item.model = r->transform()->localToWorldMatrix();
        // Only an address is stored, so the frame must be used before the component goes away.
        item.material = &r->material();
        if (const std::string& tex = r->material().mainTexture(); !tex.empty()) {
            item.texture = Texture(tex);
        }
        item.layer = r->gameObject()->layer();
        Bounds b = mesh->bounds();
        WorldSphere(item.model, b.min, b.max, item.boundsCentre, item.boundsRadius);
        f.items.push_back(std::move(item));
    }

    // Lights: the first directional light and every ambient one.
    f.light = LightState{};
    // Ambient light adds up from the settings: red 0.25 plus a light of colour 0.4 at intensity
    // 0.5 gives 0.45.
    f.light.ambient = glm::vec3(settings_.ambientLight);
    for (Light* l : world_.Service<ActiveSet<Light>>().items()) {
        glm::vec3 c = glm::vec3(l->color) * l->intensity;
        if (l->type == LightType::Ambient) {
            f.light.ambient += c;
        } else if (!f.light.hasDirectional) {
            // Anything not ambient can land here, and only the first one in the set's order
            // counts; later ones are ignored.
            f.light.hasDirectional = true;
            f.light.direction = glm::normalize(l->transform()->forward());
            f.light.color = c;
        }
    }

    for (LineRenderer* l : world_.Service<ActiveSet<LineRenderer>>().items()) {
        if (l->points.size() < 2) {
            continue;
        }
        LineItem line{l->points, l->width, l->color, l->additive, l->gameObject()->layer()};
        if (!l->useWorldSpace) {
            for (glm::vec3& p : line.points) {
                p = l->transform()->TransformPoint(p);
            }
        }
        f.lines.push_back(std::move(line));
    }

    // Live particles of every particle system, as additive billboards in world space.
    for (ParticleSystem* ps : world_.Service<ActiveSet<ParticleSystem>>().items()) {
        if (ps->particles().empty()) {
            continue;
        }
        BillboardBatch batch;
        batch.layer = ps->gameObject()->layer();
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        const glm::mat4 toWorld = ps->transform()->localToWorldMatrix();
        // Size follows the length of the transform's x axis, so a local system scaled by 2 turns
        // size 0.1 into 0.2; an uneven scale on y or z does not count. World-space particles keep
        // position and size.
        const float scale = local ? glm::length(glm::vec3(toWorld[0])) : 1.0f;
        batch.billboards.reserve(ps->particles().size());
        for (const Particle& p : ps->particles()) {
            glm::vec3 at = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
            batch.billboards.push_back({at, p.size * scale, glm::radians(p.rotation), p.color});
        }
        f.billboards.push_back(std::move(batch));
    }
    for (IBillboardSource* src : world_.Service<ActiveSet<IBillboardSource>>().items()) {
        BillboardBatch batch;
        batch.additive = src->additive();
        batch.layer = src->billboardLayer();
        src->CollectBillboards(batch.billboards);
        if (!batch.billboards.empty()) {
            f.billboards.push_back(std::move(batch));
        }
    }

    // A copy, so that sorting leaves the set's own order alone.
    std::vector<Camera*> cameras = world_.Service<ActiveSet<Camera>>().items();
    // Render-texture cameras first, so the interface can show their pictures this frame; then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Texture cameras of any depth precede screen cameras; within each group depth 0 comes
        // before depth 1, and equal depths keep the set's order.
        bool at = !a->targetTexture.empty();
        bool bt = !b->targetTexture.empty();
        if (at != bt) {
            return at;
        }
        return a->depth < b->depth;
    });
    for (Camera* c : cameras) {
        CameraView v;
        v.view = c->worldToCameraMatrix();
        v.projection = c->projectionMatrix();
        v.position = c->transform()->position();
        v.clearFlags = c->clearFlags;
        v.clearColor = c->backgroundColor;
        v.cullingMask = c->cullingMask;
        v.target = c->targetTexture.empty() ? 0 : RenderTextureId(c->targetTexture);
        v.targetSize = c->targetPixels();
        v.viewport = ViewportPixels(c->rect, v.targetSize.x, v.targetSize.y);
        // A viewport wholly off its target, or rounded to no pixels, drops the camera before any
        // culling.
        if (v.viewport.z <= 0 || v.viewport.w <= 0) {
            continue;
        }
        const glm::mat4 viewProj = v.projection * v.view;
        // v.items and v.coarse run in parallel: entry k of one belongs to entry k of the other, so
        // both are pushed for each visible mesh, with level 0 when there is no coarse version.
        for (size_t i = 0; i < f.items.size(); ++i) {
            const DrawItem& item = f.items[i];
            if (LayerInMask(item.layer, v.cullingMask) &&
                SphereInFrustum(viewProj, item.boundsCentre, item.boundsRadius)) {
                v.items.push_back(static_cast<uint32_t>(i));
                uint8_t level = 0;
                if (item.mesh->coarse != nullptr) {
                    const float share =
                        ScreenShare(v.view, v.projection, item.boundsCentre, item.boundsRadius);
                    // Level 2 is the coarse version's own coarse version. Share 0.1 gives 2 if
                    // that exists, else 1; 0.3 gives 1; 0.5 gives 0, as the comparison is strict.
                    level = share < kFarBelowShare && item.mesh->coarse->coarse ? 2
                            : share < kCoarseBelowShare                         ? 1
                                                                                : 0;
                }
                v.coarse.push_back(level);
            }
        }
        for (NightVisionEffect* e : c->gameObject()->GetComponents<NightVisionEffect>()) {
            if (e->enabled()) {
                v.effects.push_back(e->settings);
            }
        }
        f.cameras.push_back(std::move(v));
    }
}

// With drawing off, the interface source and the presenter are not called either, and the time
// reading that AdaptScale takes is left untouched.
void Renderer::RunPhase(World&) {
    if (!drawing_) {
        return;
    }
    if (uiSource_) {
        uiSource_(ui_);
    }
    if (backend_->wantsFrames()) {
        BuildFrame(frame_);
    }
    // A backend that wants no frames still gets the call, with frame_ as it was, so it can count
    // it.
    backend_->Render(frame_);
    if (present_) {
        present_();
    }
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!backend_->ReadPixels(rgba, w, h)) {
        log::Error("screenshot {}: the {} renderer keeps no pixels (no window or GL context)", file.string(),
                   backend_->name());
        return false;
    }
    return WritePng(file, w, h, rgba);
}

void SceneRenderSettings::OnEnable() {
    // The whole struct is copied over, so the last component enabled wins, and changing this one's
    // fields afterwards has no effect until it is enabled again.
    world().Service<Renderer>().settings() = settings;
}

void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings>& t) {
    using S = SceneRenderSettings;
    t.Property<bool>(
         "fog", [](const S& s) { return s.settings.fog; }, [](S& s, const bool& v) { s.settings.fog = v; })
        .Property<int>(
            "fogMode", [](const S& s) { return static_cast<int>(s.settings.fogMode); },
            [](S& s, const int& v) {
                // Checked before the cast, since the cast itself would let any number through: 3
                // is logged and the old mode stays.
                if (v < 0 || v > 2) {
                    log::Error(
                        "RenderSettings on {}: fogMode {} is not 0 (linear), 1 (exp) or 2 (exp2); keeping {}",
                        s.path(), v, static_cast<int>(s.settings.fogMode));
                    return;
                }
                s.settings.fogMode = static_cast<FogMode>(v);
            })
        .Property<glm::vec4>(
            "fogColor", [](const S& s) { return s.settings.fogColor; },
            [](S& s, const glm::vec4& v) { s.settings.fogColor = v; })
        .Property<glm::vec4>(
            "fogColorTop", [](const S& s) { return s.settings.fogColorTop; },
            [](S& s, const glm::vec4& v) { s.settings.fogColorTop = v; })
        .Property<float>(
            "fogDensity", [](const S& s) { return s.settings.fogDensity; },
            [](S& s, const float& v) { s.settings.fogDensity = v; })
        .Property<float>(
            "fogStart", [](const S& s) { return s.settings.fogStart; },
            [](S& s, const float& v) { s.settings.fogStart = v; })
        .Property<float>(
            "fogEnd", [](const S& s) { return s.settings.fogEnd; },
            [](S& s, const float& v) { s.settings.fogEnd = v; })
        .Property<glm::vec4>(
            "ambientLight", [](const S& s) { return s.settings.ambientLight; },
            [](S& s, const glm::vec4& v) { s.settings.ambientLight = v; })
        .Property<float>(
            "caustics", [](const S& s) { return s.settings.caustics; },
            [](S& s, const float& v) { s.settings.caustics = v; })
        .Property<float>(
            "surfaceHeight", [](const S& s) { return s.settings.surfaceHeight; },
            [](S& s, const float& v) { s.settings.surfaceHeight = v; });
}

void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<MeshFilter>("MeshFilter");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<MeshList>("MeshList");
    registry.Add<Light>("Light");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<NightVisionEffect>("NightVisionEffect");
    // The registered name differs from the class name; documents use this one.
    registry.Add<SceneRenderSettings>("RenderSettings");
}

}  // namespace engine
