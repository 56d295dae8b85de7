// The renderer's frame building with the null backend: what each camera sees,
// in which order, and how bad content is reported. No GL needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

// Gives each test its own World, with objects made either from JSON through Build or in code
// through AddMesh. Tests then call BuildFrame and inspect the FrameData, so no window or graphics
// context takes part.
class RendererTest : public ::testing::Test {
protected:
    // The types must be registered before a test calls Build, because the JSON refers to
    // components by their type names.
    RendererTest() {
        RegisterRenderTypes(world_.registry());
        RegisterParticleTypes(world_.registry());
    }

    // ASSERT_NE can't be used in a function that returns a value, so a failed load is recorded
    // here and the null pointer still goes back to the caller.
    GameObject* Build(const char* json) {
        GameObject* go = world_.InstantiateDocument(Json::parse(json));
        EXPECT_NE(go, nullptr);
        return go;
    }

    // The cube is only a starting point: callers use the returned object to swap the mesh, set a
    // texture, or disable or deactivate it.
    GameObject* AddMesh(const char* name, glm::vec3 at, int layer = 0) {
        GameObject* go = world_.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh("Cube");
        go->AddComponent<MeshRenderer>();
        return go;
    }

    // Names of the objects a camera's items come from.
    std::vector<std::string> Seen(const FrameData& f, size_t camera) {
        std::vector<std::string> out;
        // An item carries no object name, so it is matched by the address of its material, which
        // belongs to one renderer. Names come out in the order of the camera's items, which lets a
        // test use a name's position as an index into other per-item lists.
        for (uint32_t i : f.cameras.at(camera).items) {
            for (MeshRenderer* r : world_.FindObjectsOfType<MeshRenderer>()) {
                if (&r->material() == f.items[i].material)
                    out.push_back(r->gameObject()->name());
            }
        }
        return out;
    }

    World world_;
    // Must stay below world_: members are initialised in declaration order, and this reference is
    // fetched from the world.
    Renderer& renderer_ = world_.Service<Renderer>();
};

TEST_F(RendererTest, CamerasDrawRenderTexturesFirstThenByDepth) {
    Build(R"({"name": "cams", "children": [
        {"name": "ui",      "components": [{"type": "Camera", "depth": 5,  "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "scene",   "components": [{"type": "Camera", "depth": -1, "backgroundColor": [1, 0, 0, 1]}]},
        {"name": "preview", "components": [{"type": "Camera", "depth": 9,  "backgroundColor": [0, 1, 0, 1],
                                             "targetTexture": "Preview", "targetSize": [128, 64]}]},
        {"name": "off",     "components": [{"type": "Camera", "enabled": false}]}]})");
    FrameData f;
    renderer_.BuildFrame(f);
    // Three, not four: the disabled camera is left out. The preview has the highest depth, 9, yet
    // comes first because it draws into a texture that the screen cameras may show.
    ASSERT_EQ(f.cameras.size(), 3U);
    EXPECT_EQ(f.cameras[0].target, renderer_.RenderTextureId("Preview"));
    // Target 0 stands for the screen, so a render texture needs an id other than 0.
    EXPECT_NE(f.cameras[0].target, 0U);
    EXPECT_EQ(f.cameras[0].viewport, glm::ivec4(0, 0, 128, 64));
    EXPECT_EQ(f.cameras[1].clearColor, glm::vec4(1, 0, 0, 1)) << "depth -1 before depth 5";
    EXPECT_EQ(f.cameras[2].clearColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(f.cameras[1].target, 0U);
    EXPECT_EQ(f.cameras[1].viewport, glm::ivec4(0, 0, 1280, 720));
    // Asking again for the same name must give the same id, or a material and the camera filling
    // the texture would end up with different ones.
    EXPECT_EQ(renderer_.RenderTextureId("Preview"), renderer_.RenderTextureId("Preview"));
    EXPECT_NE(renderer_.RenderTextureId("Preview"), renderer_.RenderTextureId("Other"));
}

TEST_F(RendererTest, EachCameraSeesItsLayersInsideItsFrustum) {
    GameObject* cam = world_.CreateGameObject("cam");
    Camera* c = cam->AddComponent<Camera>();
    // Every bit but 8 is set, so this camera takes all layers except the one the weapon camera
    // draws.
    c->cullingMask = ~(1U << 8);
    AddMesh("ahead", {0, 0, 10});
    AddMesh("behind", {0, 0, -10});
    // Relies on the camera's default far plane being nearer than 5000.
    AddMesh("farAway", {0, 0, 5000});
    AddMesh("hiddenLayer", {0, 0, 10}, 8);
    AddMesh("disabled", {0, 0, 10})->GetComponent<MeshRenderer>()->SetEnabled(false);
    AddMesh("inactive", {0, 0, 10})->SetActive(false);
    GameObject* weapon = world_.CreateGameObject("weaponCam");
    Camera* gunCam = weapon->AddComponent<Camera>();
    gunCam->cullingMask = 1U << 8;
    // The higher depth places this camera second, which is why it is index 1 in the checks below.
    gunCam->depth = 1;
    FrameData f;
    renderer_.BuildFrame(f);
    ASSERT_EQ(f.cameras.size(), 2U);
    EXPECT_EQ(Seen(f, 0), std::vector<std::string>{"ahead"});
    EXPECT_EQ(Seen(f, 1), std::vector<std::string>{"hiddenLayer"});
}

TEST_F(RendererTest, WhatIsGatheredFollowsEnablingActivationAndDestruction) {
    // The renderer keeps lists of what is enabled instead of walking the scene: every way of
    // leaving or rejoining the scene must reach them.
    world_.CreateGameObject("cam")->AddComponent<Camera>();
    // Both b and the sun hang under this group, so switching it off must remove a mesh and a light
    // that are themselves still enabled.
    GameObject* group = world_.CreateGameObject("group");
    GameObject* a = AddMesh("a", {0, 0, 10});
    GameObject* b = AddMesh("b", {1, 0, 10});
    b->transform()->SetParent(group->transform());
    GameObject* sun = world_.CreateGameObject("sun");
    Light* light = sun->AddComponent<Light>();
    sun->transform()->SetParent(group->transform());
    GameObject* spare = world_.CreateGameObject("spare");
    Camera* spareCam = spare->AddComponent<Camera>();
    spareCam->SetEnabled(false);

    // One change to the scene and what the next frame should then hold. Steps build on each other:
    // each starts from the state the previous one left, so moving or removing one changes what the
    // later ones should expect.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> seen;
        size_t cameras;
        bool lit;
    };
    const std::vector<Step> steps = {
        {"at first", [] {}, {"a", "b"}, 1, true},
        {"parent deactivated", [&] { group->SetActive(false); }, {"a"}, 1, false},
        {"renderer disabled", [&] { a->GetComponent<MeshRenderer>()->SetEnabled(false); }, {}, 1, false},
        {"parent back", [&] { group->SetActive(true); }, {"b"}, 1, true},
        {"renderer back, light off",
         [&] {
             a->GetComponent<MeshRenderer>()->SetEnabled(true);
             light->SetEnabled(false);
         },
         {"a", "b"},
         1,
         false},
        {"second camera on", [&] { spareCam->SetEnabled(true); }, {"a", "b"}, 2, false},
        {"destroyed now", [&] { world_.DestroyImmediate(b); }, {"a"}, 2, false},
        {"destroyed at frame end",
         [&] {
             // Destroy only marks the object; it goes when the frame ends, so a whole frame has to
             // run before the camera count can drop from 2 to 1.
             world_.Destroy(spare);
             world_.RunFrame(0.02);
         },
         {"a"},
         1,
         false},
    };
    for (const Step& step : steps) {
        step.act();
        FrameData f;
        renderer_.BuildFrame(f);
        ASSERT_EQ(f.cameras.size(), step.cameras) << step.what;
        std::vector<std::string> seen = Seen(f, 0);
        // Draw order is not the subject here, so names are sorted to compare with the alphabetical
        // lists in the steps.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, step.seen) << step.what;
        EXPECT_EQ(f.light.hasDirectional, step.lit) << step.what;
    }
}

// Each camera picks, per mesh, the full or the coarse version by how much of its view the mesh covers.
TEST_F(RendererTest, MeshesSmallInAViewAreDrawnThereFromTheirCoarseVersion) {
    world_.CreateGameObject("cam")->AddComponent<Camera>();
    GameObject* zoomed = world_.CreateGameObject("zoomed");
    // The cotangent of half of 4 degrees is about 28.6, so a sphere of radius 1 at distance 40
    // covers a share of 0.72; in a 60 degree view it would cover 0.043. At 290 even the scope is
    // down to 0.1.
    zoomed->AddComponent<Camera>()->fieldOfView = 4.0f;  // a scope: far things look near
    zoomed->GetComponent<Camera>()->depth = 1;
    struct Case {
        const char* name;
        const char* mesh;
        float distance;
        bool coarseInWide;
        bool coarseInScope;
    };
    // Names must be unique, since the lookup below takes the first match. The two flags differ
    // only for farFish, which shows that the choice is made per camera and not once per mesh.
    const Case cases[] = {
        {"nearFish", "Fish", 2.0f, false, false},
        {"farFish", "Fish", 40.0f, true, false},
        {"veryFarFish", "Fish", 290.0f, true, true},
        {"farCube", "Cube", 40.0f, false, false},  // no coarse version: always itself
    };
    for (const Case& c : cases) {
        // One behind the other on the axis: inside the scope's narrow view too.
        AddMesh(c.name, {0, 0, c.distance})->GetComponent<MeshFilter>()->SetMesh(c.mesh);
    }
    FrameData f;
    renderer_.BuildFrame(f);
    ASSERT_EQ(f.cameras.size(), 2U);
    for (size_t cam = 0; cam < 2; ++cam) {
        const CameraView& v = f.cameras[cam];
        // The flags run parallel to the items: coarse[i] belongs to items[i]. A length mismatch
        // would make the index taken from the names meaningless.
        ASSERT_EQ(v.coarse.size(), v.items.size());
        std::vector<std::string> names = Seen(f, cam);
        for (const Case& c : cases) {
            auto it = std::find(names.begin(), names.end(), c.name);
            ASSERT_NE(it, names.end()) << c.name << " in view of camera " << cam;
            bool coarse = v.coarse[static_cast<size_t>(it - names.begin())] != 0;
            EXPECT_EQ(coarse, cam == 0 ? c.coarseInWide : c.coarseInScope) << c.name << ", camera " << cam;
        }
    }
}

TEST_F(RendererTest, LightsAndWaterSettingsReachTheFrame) {
    Build(R"({"name": "env", "children": [
        {"name": "sun", "components": [{"type": "Transform", "rotation": [90, 0, 0]},
                                       {"type": "Light", "lightType": 0, "color": [1, 0.5, 0, 1], "intensity": 2}]},
        {"name": "fill", "components": [{"type": "Light", "lightType": 1, "color": [0.1, 0.1, 0.1, 1]}]},
        {"name": "water", "components": [{"type": "RenderSettings", "fogDensity": 0.5, "fogColor": "#102030",
                                          "ambientLight": [0.2, 0.2, 0.2, 1]}]}]})");
    FrameData f;
    renderer_.BuildFrame(f);
    ASSERT_TRUE(f.light.hasDirectional);
    // An unrotated light shines along +z; a pitch of 90 degrees about x turns that to -y.
    EXPECT_NEAR(f.light.direction.y, -1, 1e-5) << "pitched 90 degrees: shining straight down";
    // Colour is multiplied by intensity: red 1 * 2 = 2 and green 0.5 * 2 = 1, so values above 1
    // must not be clamped.
    EXPECT_NEAR(f.light.color.r, 2, 1e-5);
    EXPECT_NEAR(f.light.color.g, 1, 1e-5);
    // The fill light adds its 0.1 to the 0.2 from the settings and does not replace the sun as the
    // directional light.
    EXPECT_NEAR(f.light.ambient.r, 0.3f, 1e-5) << "settings ambient plus the ambient light";
    EXPECT_FLOAT_EQ(f.settings.fogDensity, 0.5f);
    EXPECT_NEAR(f.settings.fogColor.b, 0x30 / 255.0f, 1e-5);
}

TEST_F(RendererTest, BadRenderFieldsAreLoggedAndKeepTheirDefaults) {
    // Has to exist before Build, because the bad shader and fog mode are reported while the
    // document is being loaded.
    LogCapture capture;
    GameObject* go = Build(R"({"name": "odd", "components": [
        {"type": "MeshFilter", "mesh": "Kraken"},
        {"type": "MeshRenderer", "shader": "Toon", "color": "#00FF00"},
        {"type": "RenderSettings", "fogMode": 7}]})");
    EXPECT_EQ(capture.Count(LogLevel::Error, "unknown shader \"Toon\""), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "fogMode 7"), 1);
    MeshRenderer* r = go->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->material().shader, ShaderKind::Lit);
    // One bad field must not spoil its neighbours: the colour beside the unknown shader is still
    // applied, with alpha 1 as the six-digit form gives none.
    EXPECT_EQ(r->material().color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(renderer_.settings().fogMode, FogMode::ExponentialSquared);
    world_.CreateGameObject("cam")->AddComponent<Camera>();
    FrameData f;
    renderer_.BuildFrame(f);  // the unknown mesh draws nothing and breaks nothing
    EXPECT_TRUE(f.items.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error, "unknown mesh \"Kraken\""), 1);
}

// "render.sceneScale" decides how large the 3D view is shaded; odd values fall back with a warning.
TEST(RendererSceneScale, ComesFromTheSettingsAndStaysInRange) {
    struct Case {
        const char* setting;  // JSON value, or null for no key
        float want;
        const char* warning;  // part of the expected warning, or null for none
    } cases[] = {
        {nullptr, Renderer::kDefaultSceneScale, nullptr},
        {"0.5", 0.5f, nullptr},
        {"1", 1.0f, nullptr},
        {"3", 1.0f, "outside 0.25..1"},
        {"0.1", 0.25f, "outside 0.25..1"},
        {"\"half\"", Renderer::kDefaultSceneScale, "should be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "(none)");
        LogCapture capture;
        // Each case gets a new world and log capture, so neither a scale already read nor a
        // warning already given can leak into the next case. The setting is stored before the
        // first BuildFrame, which is when it is needed.
        World world;
        auto& env = world.Service<Environment>();
        if (c.setting != nullptr)
            env.settings.Set("render.sceneScale", Json::parse(c.setting));
        FrameData f;
        world.Service<Renderer>().BuildFrame(f);
        EXPECT_FLOAT_EQ(f.sceneScale, c.want);
        // Counts warnings of any text, so a valid setting that causes an unrelated warning fails
        // too. For "3" the scale is clamped to 1 and for "0.1" to 0.25, while text falls back to
        // the default.
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.warning != nullptr ? 1 : 0);
        if (c.warning != nullptr) {
            EXPECT_EQ(capture.Count(LogLevel::Warning, c.warning), 1);
        }
        world.Service<Renderer>().BuildFrame(f);
        EXPECT_LE(capture.Count(LogLevel::Warning), 1) << "reported once, not every frame";
    }
}

TEST_F(RendererTest, MeshListSwitchesTheShownMeshByIndex) {
    GameObject* go = Build(R"({"name": "bullet", "components": [
        {"type": "MeshList", "meshes": ["Sphere", "Capsule", "Cube"], "index": 1},
        {"type": "MeshRenderer"}]})");
    MeshList* list = go->GetComponent<MeshList>();
    MeshFilter* filter = go->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr) << "the list adds a filter when there is none";
    // Indices start at 0, so index 1 picks the second name. The filter is already set once loading
    // is done, with no frame run in between.
    EXPECT_EQ(filter->meshName(), "Capsule");
    list->SetIndex(2);
    EXPECT_EQ(filter->meshName(), "Cube");
    // The filter must hold the very mesh the library hands out for that name, not just the
    // matching name.
    EXPECT_EQ(filter->mesh(), MeshLibrary::Instance().Get("Cube"));
    LogCapture capture;
    // The two values just outside the valid range 0 to 2. Each is refused with an error of its own
    // and leaves both the index and the shown mesh as they were.
    for (int bad : {-1, 3}) {
        list->SetIndex(bad);
        EXPECT_EQ(list->index(), 2);
        EXPECT_EQ(filter->meshName(), "Cube");
    }
    EXPECT_EQ(capture.Count(LogLevel::Error, "outside the 3 meshes"), 2);
}

TEST_F(RendererTest, LiveParticlesBecomeBillboardsInWorldSpace) {
    GameObject* go = world_.CreateGameObject("bubbles");
    go->transform()->SetPosition({10, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no steady rate, one burst, no speed and a zero radius, the particles stay at the
    // system's origin along x. Their world x is then simply 0 + 10.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}};
    ps->startSpeed = MinMaxFloat(0.0f);
    ps->shapeRadius = 0;
    ps->Play();
    ps->Simulate(0.1);
    ASSERT_GT(ps->particleCount(), 0);
    FrameData f;
    // There is no camera in this world, so billboards are gathered once for the frame and not per
    // view.
    renderer_.BuildFrame(f);
    ASSERT_EQ(f.billboards.size(), 1U);
    ASSERT_EQ(f.billboards[0].billboards.size(), static_cast<size_t>(ps->particleCount()));
    EXPECT_NEAR(f.billboards[0].billboards[0].position.x, 10, 1e-3) << "local particles follow their system";
}

TEST_F(RendererTest, CameraScreenPointsAndRaysAgree) {
    GameObject* go = world_.CreateGameObject("cam");
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
    Camera* cam = go->AddComponent<Camera>();
    // The point is 10 ahead on the camera's axis, so it falls in the middle of the 1280 by 720
    // screen.
    glm::vec3 centre = cam->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-3) << "z is the distance ahead";
    glm::vec3 right = cam->WorldToScreenPoint({11, 2, 1});  // camera right is world -z when facing +x
    EXPECT_GT(right.x, 640);
    Ray ray = cam->ScreenPointToRay({right.x, right.y});
    // Walks along the ray as far as the point is from its origin. This ends on the point only if
    // the direction has unit length and the ray really passes through it, so both are tested at
    // once.
    glm::vec3 back = ray.origin + ray.direction * (glm::length(glm::vec3(11, 2, 1) - ray.origin));
    EXPECT_NEAR(glm::length(back - glm::vec3(11, 2, 1)), 0, 1e-2);
}

TEST_F(RendererTest, TexturesDecodeWithinTheLimitAndRefuseTheRest) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("reef_render_textures_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Textures");
    // 4 by 3 pixels of 4 bytes each make 48 bytes. PNG is lossless, so the decoded bytes can be
    // compared exactly with these.
    std::vector<uint8_t> rgba(4 * 3 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 255;
    }
    ASSERT_TRUE(WritePng(dir / "Textures" / "red.png", 4, 3, rgba));
    auto image = LoadImageFile(dir / "Textures" / "red.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->rgba, rgba);
    EXPECT_NE(image->id, 0U);

    LogCapture capture;
    EXPECT_FALSE(LoadImageFile(dir / "Textures" / "red.png", 3).has_value())
        << "4 pixels wide is over a limit of 3";
    EXPECT_EQ(capture.Count(LogLevel::Error, "over the limit"), 1);
    EXPECT_FALSE(LoadImageFile(REEF_TEST_FIXTURES "/render/not_an_image.png").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error, "not a PNG or JPG"), 1);
    EXPECT_FALSE(LoadImageFile(dir / "missing.png").has_value());
    EXPECT_FALSE(WritePng(dir / "bad.png", 4, 3, {1, 2, 3})) << "pixel count does not match the size";

    // Through a material: found in the resources, and a missing one is reported once, not every frame.
    Resources resources(world_, {dir});
    // The world keeps a pointer to this local object and outlives it, so it is reset to null
    // before the test ends.
    world_.SetResources(&resources);
    world_.Service<Environment>();
    world_.CreateGameObject("cam")->AddComponent<Camera>();
    GameObject* a = AddMesh("a", {0, 0, 5});
    // The path is given without an extension; the lookup has to find red.png by itself.
    a->GetComponent<MeshRenderer>()->material().SetTexture("_MainTex", "Textures/red");
    GameObject* b = AddMesh("b", {0, 0, 6});
    b->GetComponent<MeshRenderer>()->material().SetTexture("_MainTex", "Textures/none");
    // Drops the errors provoked above, so the count below covers the frames only.
    capture.Clear();
    FrameData f;
    renderer_.BuildFrame(f);
    // The second build into the same FrameData shows two things: the missing texture is not
    // reported again, and old items are replaced, as there are 2 and not 4. The mesh without its
    // texture is still drawn.
    renderer_.BuildFrame(f);
    ASSERT_EQ(f.items.size(), 2U);
    int withTexture = 0;
    for (const DrawItem& item : f.items)
        withTexture += item.texture ? 1 : 0;
    EXPECT_EQ(withTexture, 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "texture \"Textures/none\" not found"), 1);
    world_.SetResources(nullptr);
    fs::remove_all(dir);
}

TEST_F(RendererTest, NullBackendRunsInTheRenderPhaseAndHasNoScreenshot) {
    world_.CreateGameObject("cam")->AddComponent<Camera>();
    // No BuildFrame call here: running a world frame has to reach the backend through the render
    // phase.
    world_.RunFrame(0.02);
    auto* quiet = dynamic_cast<NullRenderBackend*>(&renderer_.backend());
    ASSERT_NE(quiet, nullptr);
    // The default one is not handed frames: nothing is gathered for it.
    EXPECT_EQ(quiet->framesRendered(), 1U);
    EXPECT_EQ(quiet->lastFrame(), nullptr);

    // Passing true makes this backend receive and keep the frames. The renderer takes ownership of
    // it, and the pointer to the previous backend is not used after this.
    renderer_.SetBackend(std::make_unique<NullRenderBackend>(true));
    world_.RunFrame(0.02);
    world_.RunFrame(0.02);
    auto* null = dynamic_cast<NullRenderBackend*>(&renderer_.backend());
    ASSERT_NE(null, nullptr);
    // The count belongs to the backend, so the frame run before the switch is not in it.
    EXPECT_EQ(null->framesRendered(), 2U);
    ASSERT_NE(null->lastFrame(), nullptr);
    EXPECT_EQ(null->lastFrame()->cameras.size(), 1U);
    LogCapture capture;
    // With nothing drawn there is nothing to save: the call must return false and log the reason
    // instead of writing an empty picture.
    EXPECT_FALSE(renderer_.SaveScreenshot(std::filesystem::temp_directory_path() / "reef_never.png"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "keeps no pixels"), 1);
}

}  // namespace
}  // namespace engine
