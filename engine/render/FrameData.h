#pragma once
// One frame as the renderer hands it to a backend: the cameras in drawing
// order with what each of them sees, the lights, the water settings, lines,
// billboards and the interface quads. Everything is already culled and sorted.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NightVisionEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct DrawItem {
    MeshPtr mesh;
    glm::mat4 model{1.0f};
    const Material* material = nullptr;      // owned by its renderer component; valid for this frame
    std::shared_ptr<const UiImage> texture;  // the material's main texture, when it has one that loaded
    int layer = 0;
    glm::vec3 boundsCentre{0.0f};  // world bounding sphere
    float boundsRadius = 0;
};

struct LineItem {
    std::vector<glm::vec3> points;  // world
    float width = 0.05f;
    glm::vec4 color{1.0f};
    bool additive = false;
    int layer = 0;
};

struct BillboardBatch {
    std::vector<Billboard> billboards;
    bool additive = true;
    int layer = 0;
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 clearColor{0, 0, 0, 1};
    uint32_t cullingMask = 0xffffffffU;
    glm::ivec4 viewport{0};  // pixels of the target: x, y (from the bottom), w, h
    uint32_t target = 0;     // render texture id, 0 = the screen
    glm::ivec2 targetSize{0};
    std::vector<uint32_t> items;  // indices into FrameData::items that pass its mask and frustum
    // One per entry of `items`: which version of its mesh this view draws, 0 the mesh itself, 1 its
    // coarse version where it is small in the view, 2 the coarse version's own where it is tiny
    // (as far down the chain of Mesh::coarse as the mesh has versions).
    std::vector<uint8_t> coarse;
    std::vector<PostEffectSettings> effects;
};

struct LightState {
    glm::vec3 direction{0, -1, 0};  // the way the light travels (world)
    glm::vec3 color{1.0f};          // colour x intensity
    glm::vec3 ambient{0.2f};
    bool hasDirectional = false;
};

struct FrameData {
    glm::ivec2 screen{1280, 720};
    // Share of the screen's width and height the cameras that draw to the screen are shaded at
    // (0.25..1); the backend scales their picture up before the interface goes on at full size.
    float sceneScale = 1.0f;
    double time = 0;  // unscaled seconds, for noise and caustics
    // A patch of a split mesh (the seabed) covering less of the view's height than this (ScreenShare)
    // is drawn from the mesh's coarse version.
    float coarsePatchShare = 0;
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    std::vector<LineItem> lines;
    std::vector<BillboardBatch> billboards;
    LightState light;
    RenderSettings settings;
    const UiDrawList* ui = nullptr;
};

}  // namespace engine
