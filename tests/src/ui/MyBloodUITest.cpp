// The floating health bar: the shipped template, its fill, facing and size.

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "src/core/AccessOptions.h"
#include "src/ui/MyBloodUI.h"
#include "tests/src/ui/CreatureDisplayFixture.h"

namespace reef::test {
namespace {

// Checks the health bar that floats over a creature: what it shows for a blood ratio, its colours,
// and how it follows the scene camera. Bar() builds the chain the tests walk by position:
// creature, template holder, bar, background, fill. Turning is read from the holder and scaling
// from the bar itself, so the two are checked on different transforms. The static Ratio, ScaleAt
// and BarMesh are tried with plain numbers, the rest by stepping frames after a change.
class MyBloodUITest : public CreatureDisplayTest {
protected:
    // A creature at `at` wearing the shipped bar; the scene camera at the origin unless told otherwise.
    MyBloodUI* Bar(glm::vec3 at, bool withCamera = true) {
        if (withCamera) {
            camera = world->CreateGameObject(MyBloodUI::kCameraName)->transform();
        }
        engine::GameObject* creature = world->CreateGameObject("Fish");
        creature->transform()->SetPosition(at);
        engine::GameObject* prefab = world->resources()->LoadPrefab(MyBloodUI::kTemplatePath);
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* holder = world->Instantiate(prefab, creature->transform());
        // The holder is put exactly on the creature, dropping any offset of the template, so that
        // the camera distance is the one the test gave.
        holder->transform()->SetLocalPosition(glm::vec3(0.0f));
        Frames(1);
        auto* bar = holder->GetComponentInChildren<MyBloodUI>(true);
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    static engine::GameObject* Background(MyBloodUI* bar) {
        return bar->transform()->GetChild(0)->gameObject();
    }
    static engine::GameObject* Fill(MyBloodUI* bar) {
        return bar->transform()->GetChild(0)->GetChild(0)->gameObject();
    }

    engine::Transform* camera = nullptr;
};

TEST_F(MyBloodUITest, TemplateStartsHiddenWithItsColours) {
    MyBloodUI* bar = Bar({0, 0, 10});
    EXPECT_FALSE(bar->shown());
    EXPECT_EQ(bar->playerPos.get(), camera);
    EXPECT_EQ(bar->gameObject()->layer(), 0);
    EXPECT_EQ(Fill(bar)->layer(), 0);
    const glm::vec4 back = Background(bar)->GetComponent<engine::MeshRenderer>()->material().color();
    EXPECT_FLOAT_EQ(back.a, 0.5f);
    EXPECT_LT(back.r + back.g + back.b, 0.3f) << "the back stays dark";
    EXPECT_EQ(Fill(bar)->GetComponent<engine::MeshRenderer>()->material().color(),
              glm::vec4(0.2f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(bar->HealthBar.get(), Fill(bar)->GetComponent<engine::MeshRenderer>());
}

TEST_F(MyBloodUITest, OpenCloseAndFill) {
    MyBloodUI* bar = Bar({0, 0, 10});
    bar->Open();
    EXPECT_TRUE(bar->shown());
    bar->Close();
    EXPECT_FALSE(bar->shown());

    struct Case {
        float given, shown;
    };
    // Ratios are clamped to 0..1, so 1.7 reads 1 and -0.2 reads 0. NaN counts as empty, and the
    // 0.25 after it shows that the bar recovers from a bad value.
    for (Case c : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.7f, 1.0f}, Case{-0.2f, 0.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{0.25f, 0.25f}}) {
        // Closed first, so that a visible bar can only be the work of SetBlood.
        bar->Close();
        bar->SetBlood(c.given);
        EXPECT_TRUE(bar->shown()) << "SetBlood shows the bar";
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.shown) << "given " << c.given;
        EXPECT_EQ(Fill(bar)->activeSelf(), c.shown > 0.0f) << "given " << c.given;
    }

    // The fill mesh spans its share of the inside, from the left end.
    bar->SetBlood(0.5f);
    const engine::Bounds half = Fill(bar)->GetComponent<engine::MeshFilter>()->mesh()->bounds();
    // The border comes off both ends. At a ratio of 0.5 the mesh starts at -inner / 2 and is inner
    // / 2 long, so it ends at the middle of the bar.
    const float inner = bar->size.x - 2.0f * bar->border;
    EXPECT_NEAR(half.min.x, -inner * 0.5f, 1e-4f);
    EXPECT_NEAR(half.max.x - half.min.x, inner * 0.5f, 1e-4f);
}

// In the colour-blind-safe palette the fill is a bright yellow that drops to a darker
// vermillion when the creature runs low; switched while the bar shows, it repaints at once.
TEST_F(MyBloodUITest, TheColourSafePaletteFillsBrightAndDarkensWhenLow) {
    MyBloodUI* bar = Bar({0, 0, 10});
    auto& settings = world->Service<engine::Environment>().settings;
    const auto fill = [&] { return Fill(bar)->GetComponent<engine::MeshRenderer>()->material().color(); };
    const glm::vec4 green{0.2f, 1.0f, 0.0f, 1.0f};
    const glm::vec4 yellow{0xF0 / 255.0f, 0xE4 / 255.0f, 0x42 / 255.0f, 1.0f};
    const glm::vec4 vermillion{0xD5 / 255.0f, 0x5E / 255.0f, 0.0f, 1.0f};
    struct Case {
        bool safe;
        float ratio;
        glm::vec4 colour;
    };
    // The switch lies at 0.3 inclusive: 0.31 is still yellow, 0.3 already vermillion. The fifth
    // case keeps the 0.1 of the fourth and changes only the palette, so its green comes from the
    // setting alone.
    for (const Case c : {Case{true, 0.8f, yellow}, Case{true, 0.31f, yellow}, Case{true, 0.3f, vermillion},
                         Case{true, 0.1f, vermillion}, Case{false, 0.1f, green}, Case{false, 0.9f, green}}) {
        settings.Set(access_options::kColourSafeKey, c.safe);
        bar->SetBlood(c.ratio);
        Frames(1);
        const glm::vec4 got = fill();
        EXPECT_NEAR(got.r, c.colour.r, 1e-3f) << c.safe << " " << c.ratio;
        EXPECT_NEAR(got.g, c.colour.g, 1e-3f) << c.safe << " " << c.ratio;
        EXPECT_NEAR(got.b, c.colour.b, 1e-3f) << c.safe << " " << c.ratio;
    }
    // The two safe colours differ in brightness too, not in hue alone.
    const auto luma = [](glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // Yellow comes to about 0.858 and vermillion to about 0.441, a gap of 0.417, so the limit
    // leaves little room for changing either colour.
    EXPECT_GT(luma(yellow) - luma(vermillion), 0.4f);
}

TEST_F(MyBloodUITest, RatioOfNoMaximumIsEmpty) {
    struct Case {
        int hp, maxHp;
        float ratio;
    };
    // A maximum of zero or less gives 0 instead of a division, as 0 / 0 would be NaN in floating
    // point. With a real maximum the result is clamped: 150 of 100 to 1, -5 of 100 to 0.
    for (Case c : {Case{50, 100, 0.5f}, Case{0, 0, 0.0f}, Case{5, 0, 0.0f}, Case{5, -3, 0.0f},
                   Case{150, 100, 1.0f}, Case{-5, 100, 0.0f}}) {
        const float r = MyBloodUI::Ratio(c.hp, c.maxHp);
        EXPECT_FALSE(std::isnan(r));
        EXPECT_FLOAT_EQ(r, c.ratio) << c.hp << " of " << c.maxHp;
    }
}

TEST_F(MyBloodUITest, ScaleFollowsDistanceWithAFloorOfHalf) {
    struct Case {
        float distance, scale;
    };
    // The cases fit distance / 20, never below 0.5: 5 would give 0.25 and is raised, 10 sits just
    // on the floor, 40 gives 2.
    for (Case c : {Case{5, 0.5f}, Case{10, 0.5f}, Case{20, 1.0f}, Case{40, 2.0f}}) {
        EXPECT_FLOAT_EQ(MyBloodUI::ScaleAt(c.distance), c.scale) << c.distance;
    }
    // And on a shown bar, each frame.
    MyBloodUI* bar = Bar({0, 0, 5});
    bar->Open();
    Frames(1);
    EXPECT_NEAR(bar->transform()->localScale().x, 0.5f, 1e-5f);
    // Two parents up is the creature. Moving it carries holder and bar along, and with the camera
    // at the origin the distance becomes 40.
    bar->gameObject()->transform()->parent()->parent()->SetPosition({0, 0, 40});
    Frames(1);
    EXPECT_NEAR(bar->transform()->localScale().x, 2.0f, 1e-4f);
}

TEST_F(MyBloodUITest, FacesTheCameraFromAnySide) {
    MyBloodUI* bar = Bar({6, 3, 12});
    bar->Open();
    for (glm::vec3 eye : {glm::vec3(0, 0, 0), glm::vec3(20, 8, 12), glm::vec3(6, -4, 30)}) {
        camera->SetPosition(eye);
        Frames(1);
        engine::Transform* holder = bar->transform()->parent();
        // The bar's front is its -z side (the side its meshes face).
        const glm::vec3 front = -holder->forward();
        const glm::vec3 toCamera = glm::normalize(eye - holder->position());
        EXPECT_GT(glm::dot(front, toCamera), 0.999f) << eye.x << "," << eye.y << "," << eye.z;
    }
}

TEST_F(MyBloodUITest, WithoutSceneCameraTheBarStaysAsPlaced) {
    MyBloodUI* bar = Bar({0, 0, 30}, false);
    engine::Transform* holder = bar->transform()->parent();
    const glm::quat before = holder->rotation();
    bar->SetBlood(0.4f);
    Frames(2);
    EXPECT_TRUE(bar->shown());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);
    EXPECT_EQ(holder->rotation(), before);
    // Thirty units from the origin would scale the bar to 1.5, so a scale of exactly 1 shows that
    // no distance was made up for the absent camera.
    EXPECT_EQ(bar->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(MyBloodUITest, BarMeshIsRoundedAndSpansItsSize) {
    // The first argument is the left edge and the second the size, centred on y = 0; -1.2 plus 2.4
    // puts the right edge at 1.2.
    engine::MeshPtr mesh = MyBloodUI::BarMesh(-1.2f, {2.4f, 0.26f});
    const engine::Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min.x, -1.2f, 1e-5f);
    EXPECT_NEAR(b.max.x, 1.2f, 1e-5f);
    EXPECT_NEAR(b.min.y, -0.13f, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.13f, 1e-5f);
    // Rounded: no vertex sits in a corner of the box.
    for (const engine::Vertex& v : mesh->vertices) {
        const bool corner = std::abs(std::abs(v.position.x) - 1.2f) < 0.02f &&
                            std::abs(std::abs(v.position.y) - 0.13f) < 0.02f;
        EXPECT_FALSE(corner);
    }
    // A fill shorter than its height still has a sane shape.
    engine::MeshPtr sliver = MyBloodUI::BarMesh(0.0f, {0.05f, 0.2f});
    // Round ends of half the height, 0.1 each, would need 0.2 of length; the mesh must still keep
    // to the 0.05 asked for.
    EXPECT_NEAR(sliver->bounds().max.x - sliver->bounds().min.x, 0.05f, 1e-5f);
}

}  // namespace
}  // namespace reef::test
