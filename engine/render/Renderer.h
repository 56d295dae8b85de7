#pragma once
// The world's renderer (a world service, run in the render phase): gathers
// cameras, meshes, lights, lines and billboards, culls and sorts them, and
// hands the frame to its backend, then the interface quads on top.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Renderer : public IFrameSystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts with the null backend; the window driver installs the GL one.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend& backend() { return *backend_; }

    RenderSettings& settings() { return settings_; }
    // Share of the screen's width and height the 3D view is shaded at, from the setting
    // "render.sceneScale" when the world has an Environment, else kDefaultSceneScale.
    // The interface is always drawn at full size. Clamped to 0.25..1.
    // With "render.dynamicScale" (on unless set false, which pins the scale) a real-time run
    // adapts it to hold the target frame rate, between "render.sceneScaleFloor" and 1, in steps
    // (DynamicResolution), from the frames' own times (Time::lastFrameWorkSeconds).
    static constexpr float kDefaultSceneScale = 0.75f;
    static constexpr float kDefaultSceneScaleFloor = 0.5f;
    float sceneScale() const { return sceneScale_; }
    void SetSceneScale(float scale);
    // A mesh whose bounding sphere covers less than this share of a view's height (ScreenShare) is
    // drawn there from its coarse version: at that size a lost side moves the outline a few pixels at
    // most, and fins, bands and spots stay (they are painted per ring, which a coarse body keeps).
    static constexpr float kCoarseBelowShare = 0.5f;
    // Under this share the coarse version's own coarse version (the far one) is drawn: a coral a
    // tenth of the view high is a few dozen pixels, where the coarse one still set up five hundred
    // triangles, most of them a pixel or two.
    static constexpr float kFarBelowShare = 0.15f;
    // The same for the patches of the seabed, which are big and seen at a slant: past this the coarse
    // cells are a few pixels across and the fog has taken most of their detail.
    static constexpr float kCoarsePatchBelowShare = 0.5f;
    // Filled by the interface module before the render phase; drawn after every camera, as it stands.
    UiDrawList& uiDrawList() { return ui_; }
    // Refills the draw list at the start of each render phase (the interface module's
    // BuildDrawList), so the quads drawn are this frame's. Empty: the list stays as it is.
    void SetUiSource(std::function<void(UiDrawList&)> source) { uiSource_ = std::move(source); }

    // The id of the render texture of that name (made on first use): what
    // Camera::targetTexture names and UiQuad::renderTexture carries.
    uint32_t RenderTextureId(std::string_view name);

    // Builds the frame without drawing it (what RunPhase hands the backend).
    void BuildFrame(FrameData& out);
    void RunPhase(World& world) override;

    // The last frame's pixels as a PNG; false (logged) when the backend has none.
    bool SaveScreenshot(const std::filesystem::path& file);

    // Off, the render phase builds and draws nothing (the picture stays the last one drawn):
    // a scripted run that looks only at its checkpoints draws just the frames before them.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // Called when a frame has been drawn (the window shows it at once, before the rest of the frame).
    void SetPresenter(std::function<void()> present) { present_ = std::move(present); }

private:
    std::shared_ptr<const UiImage> Texture(const std::string& path);
    void ReadScaleSettings();
    void AdaptScale();

    World& world_;
    std::unique_ptr<IRenderBackend> backend_;
    RenderSettings settings_;
    UiDrawList ui_;
    std::function<void(UiDrawList&)> uiSource_;
    std::function<void()> present_;
    float sceneScale_ = kDefaultSceneScale;
    bool drawing_ = true;
    bool sceneScaleFromSettings_ = false;  // read once, the first frame a world has an Environment
    std::optional<DynamicResolution> dynamicScale_;
    FrameData frame_;
    std::map<std::string, uint32_t, std::less<>> renderTextures_;
    std::map<std::string, std::shared_ptr<const UiImage>, std::less<>> textures_;
};

// Registers Camera, MeshFilter, MeshRenderer, MeshList, Light, LineRenderer,
// NightVisionEffect and RenderSettings with their fields.
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace engine
