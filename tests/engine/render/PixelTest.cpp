// Renders a small fixture scene offscreen with the GL backend and checks the
// colours of known regions. Offscreen Mesa images are deterministic, so the
// tolerances only absorb rounding.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/platform/WindowDriver.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NightVisionEffect.h"
#include "engine/render/Renderer.h"

// Mesa's software rasteriser keeps a few hundred bytes per context for the life of the
// process. They are Mesa's, not ours: leak checks skip them. The drivers are kept loaded
// so those allocations are attributed to them rather than to an unmapped address.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libEGL_mesa.so\nleak:libglapi.so\nleak:libLLVM-"
           "15.so\n";
}

namespace engine {
namespace {

void KeepGlDriversLoaded() {
    static const bool once = [] {
        for (const char* lib :
             {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);  // absent on other machines: nothing to keep then
        }
        return true;
    }();
    (void)once;
}

// At start-up, for every test of this binary: CTest runs each test in a process of its own,
// and the window tests make GL contexts too.
[[maybe_unused]] const bool kGlDriversKept = (KeepGlDriversLoaded(), true);

// One glowing sprite, as a particle effect would hand the renderer.
struct Spark : Component, IBillboardSource {
    glm::vec3 at{0.0f};
    void OnEnable() override { world().Service<ActiveSet<IBillboardSource>>().Add(this); }
    void OnDisable() override { world().Service<ActiveSet<IBillboardSource>>().Remove(this); }
    void CollectBillboards(std::vector<Billboard>& out) const override {
        out.push_back({at, 1.0f, 0, {1, 0.5f, 0, 1}});
    }
    int billboardLayer() const override { return 0; }
};

constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Rgb {
    int r, g, b;
};

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display in tests: Mesa's offscreen EGL path, unless the caller chose a driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        KeepGlDriversLoaded();
        log::SetPrinting(false);
        resources_ = std::make_unique<Resources>(
            world_, std::vector<std::filesystem::path>{REEF_TEST_FIXTURES "/render"});
        world_.SetResources(resources_.get());
        RegisterRenderTypes(world_.registry());
        renderer_ = &world_.Service<Renderer>();
        window_ = std::make_unique<WindowDriver>(world_);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visibility = WindowVisibility::Hidden;
        if (!window_->Open(options)) {
            GTEST_SKIP()
                << "no GL context can be made here (SDL_VIDEODRIVER=" << std::getenv("SDL_VIDEODRIVER")
                << "); install Mesa's EGL/GL drivers (libegl-mesa0, libgl1-mesa-dri) to run the pixel test";
        }
        auto gl = MakeGlBackend();
        if (!gl) {
            GTEST_SKIP() << "the GL context is older than 3.3; the pixel test needs 3.3 core";
        }
        renderer_->SetBackend(std::move(gl));
        ASSERT_TRUE(world_.scenes().LoadSceneNow("PixelScene"));
    }

    void TearDown() override {
        if (renderer_ != nullptr) {
            renderer_->SetBackend(nullptr);  // while the context still exists
        }
        window_.reset();
        log::SetPrinting(true);
    }

    void Render() {
        window_->RunFrame(0.02);
        ASSERT_TRUE(renderer_->backend().ReadPixels(pixels_, width_, height_));
        ASSERT_EQ(width_, kWidth);
        ASSERT_EQ(height_, kHeight);
    }

    // x from the left, y from the bottom, as screen points are.
    Rgb At(int x, int y) const {
        size_t i =
            (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    static void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    static UiQuad Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
        UiQuad q;
        q.corners[0] = {min.x, min.y};
        q.corners[1] = {max.x, min.y};
        q.corners[2] = {max.x, max.y};
        q.corners[3] = {min.x, max.y};
        q.color = color;
        return q;
    }

    World world_;
    std::unique_ptr<Resources> resources_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowDriver> window_;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// The fog colour #2060A0.
const Rgb kFog{0x20, 0x60, 0xA0};

TEST_F(PixelTest, SceneRegionsAndInterfaceOnTopHaveTheirColours) {
    renderer_->SetSceneScale(1.0f);  // shading checked pixel for pixel, without the upscale's blur
    UiDrawList& ui = renderer_->uiDrawList();
    ui.quads.push_back(Quad({240, 120}, {300, 170}, {0, 1, 0, 1}));   // opaque green panel
    ui.quads.push_back(Quad({20, 120}, {80, 170}, {0, 0, 1, 0.5f}));  // half-transparent blue over fog
    ui.quads.push_back(Quad({150, 80}, {170, 100}, {1, 1, 1, 1}));    // white, over the red cube
    UiQuad preview = Quad({10, 10}, {50, 50}, {1, 1, 1, 1});
    preview.renderTexture = renderer_->RenderTextureId("Preview");
    ui.quads.push_back(preview);
    GameObject* spark = world_.CreateGameObject("spark");
    spark->AddComponent<Spark>()->at = {1.5f, 1.0f, 5.0f};
    Render();

    // The cube 4 units ahead: red, barely fogged (exp2, density 0.05, ~3.5 units to its face).
    const float d = 3.5f * 0.05f;
    const float fog = 1.0f - std::exp(-d * d);
    Rgb cube{static_cast<int>(std::lround(255 * (1 - fog) + kFog.r * fog)),
             static_cast<int>(std::lround(kFog.g * fog)), static_cast<int>(std::lround(kFog.b * fog))};
    ExpectNear(At(160, 110), cube, 3, "the red cube (the layer-8 cube in front of it is culled)");
    // The white wall 150 units away is all fog.
    ExpectNear(At(5, 175), kFog, 2, "fog at distance");
    ExpectNear(At(315, 5), kFog, 2, "fog at distance, other corner");
    // The trajectory 10 units ahead and 1.5 below: a green band across the view, lightly fogged.
    for (int x : {40, 160, 290}) {
        Rgb line = At(x, 67);
        EXPECT_GT(line.g, 190) << "line at x " << x;
        EXPECT_LT(line.r, 30) << "line at x " << x;
    }
    ExpectNear(At(40, 80), kFog, 2, "above the line is fog again");
    // The additive sprite brightens the fog behind it; its soft edge fades to nothing.
    Rgb glow = At(207, 121);
    EXPECT_GT(glow.r, 240);
    EXPECT_GT(glow.g, kFog.g + 60);
    ExpectNear(At(207, 150), kFog, 2, "outside the sprite");
    // Interface quads drawn after the 3D view.
    ExpectNear(At(270, 145), {0, 255, 0}, 1, "opaque interface quad");
    ExpectNear(At(50, 145), {kFog.r / 2, kFog.g / 2, (kFog.b + 255) / 2}, 2,
               "half-transparent quad blends over the fog");
    ExpectNear(At(160, 90), {255, 255, 255}, 1, "interface quad covers the cube");
    ExpectNear(At(30, 30), {255, 255, 0}, 1, "render texture shown through an interface quad");
}

// Each kind of draw has a program of its own for the fog curve in use: every one of them must build,
// read its texture when it has one, and follow the fog setting as it changes from frame to frame.
TEST_F(PixelTest, EveryKindOfDrawIsShadedUnderEachFogSetting) {
    renderer_->SetSceneScale(1.0f);
    for (MeshRenderer* r : world_.FindObjectsOfType<MeshRenderer>())
        r->SetEnabled(false);
    world_.Find("Trajectory")->SetActive(false);
    Camera* cam = world_.Find("Camera")->GetComponent<Camera>();
    struct Kind {
        const char* name;
        ShaderKind shader;
        glm::vec4 color;
        const char* texture;
        float grain;
    };
    const Kind kinds[] = {
        {"lit", ShaderKind::Lit, {1, 1, 1, 1}, nullptr, 0.0f},
        {"lit with grain", ShaderKind::Lit, {1, 1, 1, 1}, nullptr, 0.3f},
        {"unlit", ShaderKind::Unlit, {1, 0, 0, 1}, nullptr, 0.0f},
        {"unlit textured",
         ShaderKind::Unlit,
         {1, 1, 1, 1},
         REEF_TEST_FIXTURES "/render/Textures/green.png",
         0.0f},
        {"additive", ShaderKind::Additive, {0, 0, 1, 1}, nullptr, 0.0f},
        {"night vision", ShaderKind::NightVision, {1, 1, 1, 1}, nullptr, 0.0f},
    };
    std::vector<glm::ivec2> at;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        GameObject* cube = world_.CreateGameObject(kinds[i].name);
        const glm::vec3 place{-3.0f + 1.2f * static_cast<float>(i), 0.0f, 4.0f};
        cube->transform()->SetPosition(place);
        cube->transform()->SetLocalScale(glm::vec3(0.6f));
        cube->AddComponent<MeshFilter>()->SetMesh("Cube");
        Material& m = cube->AddComponent<MeshRenderer>()->material();
        m.shader = kinds[i].shader;
        m.SetMainColor(kinds[i].color);
        if (kinds[i].texture != nullptr)
            m.SetTexture("_MainTex", kinds[i].texture);
        if (kinds[i].grain > 0)
            m.SetFloat("_Grain", kinds[i].grain);
        const glm::vec3 p = cam->WorldToScreenPoint(place);
        at.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    GameObject* spark = world_.CreateGameObject("spark");
    spark->AddComponent<Spark>()->at = {0.0f, 1.4f, 4.0f};
    const glm::vec3 sparkPoint = cam->WorldToScreenPoint({0.0f, 1.4f, 4.0f});

    struct FogCase {
        const char* name;
        bool fog;
        FogMode mode;
        float density;
        float end;
        bool murky;  // everything 3.7 units away is all fog
    };
    const FogCase cases[] = {
        {"no fog", false, FogMode::ExponentialSquared, 0.05f, 120.0f, false},
        {"linear, ending at 1", true, FogMode::Linear, 0.05f, 1.0f, true},
        {"exponential, dense", true, FogMode::Exponential, 4.0f, 120.0f, true},
        {"exponential squared, dense", true, FogMode::ExponentialSquared, 4.0f, 120.0f, true},
        {"no fog again", false, FogMode::Linear, 0.05f, 120.0f, false},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings& s = renderer_->settings();
        s.fog = c.fog;
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStart = 0.0f;
        s.fogEnd = c.end;
        LogCapture capture;
        Render();
        EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "a scene program failed to build";
        auto pixel = [&](size_t i) { return At(at[i].x, at[i].y); };
        if (c.murky) {
            for (size_t i : {0U, 1U, 2U, 3U})
                ExpectNear(pixel(i), kFog, 3, kinds[i].name);
            ExpectNear(pixel(4), {0, 0, 0}, 3, "an additive glow fades into the murk");
            Rgb glow = At(static_cast<int>(sparkPoint.x), static_cast<int>(sparkPoint.y));
            EXPECT_LT(glow.r, 10) << "the sprite fades too";
        } else {
            for (size_t i : {0U, 1U}) {
                Rgb lit = pixel(i);
                EXPECT_GT(lit.r + lit.g + lit.b, 150) << kinds[i].name << " is lit";
                EXPECT_FALSE(std::abs(lit.r - kFog.r) < 8 && std::abs(lit.b - kFog.b) < 8) << kinds[i].name;
            }
            ExpectNear(pixel(2), {255, 0, 0}, 2, "unlit: its own colour");
            ExpectNear(pixel(3), {0, 255, 0}, 2, "the texture's colour times white");
            ExpectNear(pixel(4), {0, 0, 255}, 2, "additive over the black background");
            Rgb glow = At(static_cast<int>(sparkPoint.x), static_cast<int>(sparkPoint.y));
            EXPECT_GT(glow.r, 200) << "the sprite";
        }
        Rgb night = pixel(5);
        EXPECT_GT(night.g, night.r + 60) << "night vision is green in any water";
        EXPECT_GT(night.g, night.b + 60) << "night vision is green in any water";
    }
}

// The picture goes straight into the window; a screenshot composes it again. Both must agree,
// or players would see something other than what the screenshots and these tests check.
TEST_F(PixelTest, TheWindowShowsThePictureAScreenshotRecords) {
    if (std::string(std::getenv("SDL_VIDEODRIVER")) != "offscreen") {
        GTEST_SKIP() << "a window's pixels can be read back after the swap only offscreen";
    }
    renderer_->SetSceneScale(0.75f);  // the scaled-up view, as the game draws it
    UiDrawList& ui = renderer_->uiDrawList();
    ui.quads.push_back(Quad({240, 120}, {300, 170}, {0, 1, 0, 1}));
    ui.quads.push_back(Quad({20, 120}, {80, 170}, {0, 0, 1, 0.5f}));
    Render();
    std::vector<uint8_t> window(pixels_.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int worst = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgb shot = At(x, y);
            const uint8_t* w =
                &window[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            worst =
                std::max({worst, std::abs(shot.r - w[0]), std::abs(shot.g - w[1]), std::abs(shot.b - w[2])});
        }
    }
    EXPECT_LE(worst, 1) << "largest difference of a channel between the window and the screenshot";
    ExpectNear(At(270, 145), {0, 255, 0}, 1, "the interface is in the screenshot");
}

// The backend draws what the renderer chose: a far fish from its coarse mesh, still on screen.
TEST_F(PixelTest, AFarFishIsDrawnFromItsCoarseMesh) {
    renderer_->SetSceneScale(1.0f);
    for (MeshRenderer* r : world_.FindObjectsOfType<MeshRenderer>())
        r->SetEnabled(false);
    GameObject* fish = world_.CreateGameObject("fish");
    fish->transform()->SetPosition({0, 0, 12});
    fish->transform()->SetLocalScale(glm::vec3(2.0f));
    fish->transform()->SetEulerAngles({0, 90, 0});  // side on
    fish->AddComponent<MeshFilter>()->SetMesh("Fish");
    fish->AddComponent<MeshRenderer>()->material().SetColor("_Color", {1, 1, 1, 1});
    MeshPtr mesh = fish->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(mesh->coarse, nullptr);
    Render();
    EXPECT_EQ(renderer_->backend().lastFrameStats().triangles, mesh->coarse->triangleCount());
    EXPECT_EQ(renderer_->backend().lastFrameStats().drawCalls, 2U) << "the body one-sided, then the fins";
    int notFog = 0;
    for (int x = 140; x < 180; ++x) {
        Rgb p = At(x, 90);
        notFog += std::abs(p.r - kFog.r) + std::abs(p.g - kFog.g) + std::abs(p.b - kFog.b) > 30 ? 1 : 0;
    }
    EXPECT_GT(notFog, 15) << "the fish's body, about 26 pixels long, across the middle of the view";
}

// The 3D view shaded at half size and scaled up keeps its colours; the interface stays sharp.
TEST_F(PixelTest, AReducedSceneScaleKeepsColoursAndLeavesTheInterfaceSharp) {
    renderer_->SetSceneScale(1.0f);
    Render();
    const Rgb fullCube = At(160, 110);
    const Rgb fullFog = At(5, 175);
    renderer_->SetSceneScale(0.5f);
    renderer_->uiDrawList().quads.push_back(Quad({241, 120}, {300, 170}, {0, 1, 0, 1}));
    Render();  // still the full screen size
    ExpectNear(At(160, 110), fullCube, 3, "the middle of the cube");
    ExpectNear(At(5, 175), fullFog, 2, "fog");
    ExpectNear(At(241, 145), {0, 255, 0}, 1, "first column of the interface quad");
    ExpectNear(At(240, 145), kFog, 2, "the scene right beside it");
    ExpectNear(At(299, 169), {0, 255, 0}, 1, "last corner of the interface quad");
}

TEST_F(PixelTest, NightVisionTurnsTheViewGreenAndDarkensTheCorners) {
    Render();
    Rgb plainCentre = At(160, 110);
    GameObject* camera = world_.Find("Camera");
    ASSERT_NE(camera, nullptr);
    camera->GetComponent<NightVisionEffect>()->SetEnabled(true);
    Render();
    Rgb centre = At(160, 110);
    EXPECT_GT(centre.g, centre.r + 40) << "green tint over the red cube";
    EXPECT_GT(centre.g, centre.b + 40);
    EXPECT_NE(centre.r, plainCentre.r);
    Rgb edge = At(160, 175);
    Rgb corner = At(2, 177);
    EXPECT_LT(corner.g, edge.g) << "the vignette darkens the corners more than the edge";
}

TEST_F(PixelTest, TheSameFrameRendersTheSamePixels) {
    Render();
    std::vector<uint8_t> first = pixels_;
    Render();
    EXPECT_EQ(first, pixels_);
}

}  // namespace
}  // namespace engine
