// Floating damage numbers: placed over the world point, rising and fading
// in real time (bullet time included), then handed back for reuse.

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shooting/CombatText.h"
#include "tests/src/shooting/BulletFixture.h"

namespace reef::test {
namespace {

// Shows amounts through CombatText::Show, steps frames, then reads the entries back to check where
// a number sits, how far it has risen and how faded it is. SetUp adds the camera whose projection
// of the same world point gives the expected position. A finished number stays in the list as an
// inactive entry, which a later Show takes again instead of growing the list.
class CombatTextTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        view = camera->AddComponent<engine::Camera>();
    }

    glm::vec2 Anchored(const CombatText::Entry& entry) const {
        return dynamic_cast<engine::RectTransform*>(entry.object->transform())->anchoredPosition();
    }

    engine::Camera* view = nullptr;
};

TEST_F(CombatTextTest, RisesAndFadesOverASecondOfRealTimeThenIsReused) {
    const glm::vec3 point(1.0f, 0.5f, 10.0f);
    CombatText::Show(42, point, true, 3);
    CombatText* texts = CombatText::Instance();
    ASSERT_EQ(texts->entries().size(), 1u);
    const CombatText::Entry& entry = texts->entries()[0];
    EXPECT_EQ(entry.text->text(), "42");
    EXPECT_GT(entry.text->fontSize, CombatText::FontSizeFor(1));
    const glm::vec3 screen = view->WorldToScreenPoint(point);
    EXPECT_EQ(Anchored(entry), glm::vec2(screen.x, screen.y));

    world->time().timeScale = BulletScript::kBulletTimeScale;
    Frames(25);  // half a second of real time
    EXPECT_NEAR(Anchored(entry).y - screen.y, CombatText::kRise * 0.5f, 2.0f);
    EXPECT_NEAR(entry.group->alpha, 0.75f, 0.03f);
    // 25 + 26 = 51 frames, or 1.02 s at 1/50 s a frame, just past the one-second life.
    Frames(26);
    EXPECT_EQ(texts->liveCount(), 0u);
    EXPECT_FALSE(entry.object->activeSelf());

    CombatText::Show(7, point, false, 1);
    EXPECT_EQ(texts->entries().size(), 1u);
    EXPECT_EQ(texts->entries()[0].text->text(), "7");
    EXPECT_TRUE(texts->entries()[0].object->activeSelf());
}

TEST_F(CombatTextTest, PointBehindTheCameraIsNotShown) {
    // An entry is still made for the hidden point; it is kept out of sight by a zero alpha.
    CombatText::Show(5, glm::vec3(0.0f, 0.0f, -10.0f), false, 2);
    EXPECT_FLOAT_EQ(CombatText::Instance()->entries()[0].group->alpha, 0.0f);
}

TEST_F(CombatTextTest, ManyAmountsReuseTheOldestBeyondTheCap) {
    for (size_t i = 0; i < CombatText::kMaxEntries + 5; ++i) {
        CombatText::Show(static_cast<int>(i), glm::vec3(0.0f, 0.0f, 10.0f), false, 1);
        // A frame between calls gives the entries different ages, so there is an oldest one to
        // take.
        Frames(1);
    }
    EXPECT_EQ(CombatText::Instance()->entries().size(), CombatText::kMaxEntries);
}

}  // namespace
}  // namespace reef::test
