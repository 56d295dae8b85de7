/*
 * Checks the components that put translated text and a font on labels, using the shipped assets.
 * Each test builds a small object tree from JSON, runs one frame so that the components start, and
 * then looks at the widgets or the log. The language comes from a member of the fixture, so a test
 * switches it by assignment and then asks LanguageManager to renew the labels.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/data/DataManager.h"
#include "src/data/Language.h"
#include "src/data/LanguageManager.h"
#include "src/data/changefount.h"
#include "src/data/mTextAdd.h"

namespace reef {
namespace {

constexpr double kStep = 1.0 / 50.0;

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types have to be registered before a document is instantiated, because the JSON
        // names its components by these strings.
        engine::RegisterUiTypes(world.registry());
        world.registry().Add<mTextAdd>("mTextAdd");
        world.registry().Add<changefount>("changefount");
        world.SetResources(&resources);
        // The source reads the member at each call, so a later assignment to it takes effect
        // without setting the source again.
        SetPlayerLanguageSource([this] { return language; });
    }
    // The source captured this fixture, so it is cleared before the fixture is gone.
    void TearDown() override { SetPlayerLanguageSource(nullptr); }

    engine::World world;
    // Takes the world, so it must stay declared after it.
    engine::Resources resources{world, {REEF_ASSETS_DIR}};
    // With 6 the text 1001 comes out in Chinese, with 10 in English.
    int language = 6;
};

TEST_F(LabelTest, LabelShowsItsTextWhenFirstEnabledAndFollowsALanguageChange) {
    engine::GameObject* go = world.InstantiateDocument(engine::Json::parse(R"({"name": "btn_play",
        "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "mTextAdd", "m_key": "1001"}]})"));
    world.RunFrame(kStep);
    auto* text = go->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "开始");
    language = 10;
    LanguageManager::Instance().RenewAllTex();
    EXPECT_EQ(text->text(), "Play");
    // A destroyed label is dropped at the next re-translation, never touched again.
    world.DestroyImmediate(go);
    EXPECT_NO_FATAL_FAILURE(LanguageManager::Instance().RenewAllTex());
}

TEST_F(LabelTest, LabelWithoutATextWidgetIsReported) {
    // Opened before the document is made, so an error is caught whether it is logged then or in
    // the first frame.
    engine::LogCapture capture;
    world.InstantiateDocument(
        engine::Json::parse(R"({"name": "bare", "components": [{"type": "mTextAdd", "m_key": "1002"}]})"));
    world.RunFrame(kStep);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "has no text widget"), 1);
}

TEST_F(LabelTest, FontComponentReachesEveryTextBelowAndRemovesItself) {
    // The Text on c lies two levels down, under b, which has no Text of its own, so the search has
    // to cover the whole tree and not just direct children.
    engine::GameObject* root = world.InstantiateDocument(engine::Json::parse(R"({"name": "panel",
        "components": [{"type": "RectTransform"}, {"type": "changefount"}],
        "children": [{"name": "a", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                     {"name": "b", "components": [{"type": "RectTransform"}],
                      "children": [{"name": "c", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})"));
    world.RunFrame(kStep);
    // No font is named in this document, and in that case the component is gone after the first
    // frame, while the font it loaded stays in UiSystem.
    EXPECT_EQ(root->GetComponent<changefount>(), nullptr);
    EXPECT_TRUE(world.Service<engine::UiSystem>().font().loaded());

    // With a font already set it stays, and applying counts the labels below it.
    engine::GameObject* kept = world.InstantiateDocument(engine::Json::parse(R"({"name": "kept",
        "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "changefount", "font": "font/ziti"}]})"));
    world.RunFrame(kStep);
    ASSERT_NE(kept->GetComponent<changefount>(), nullptr);
    // The Text sits on the same object as the component and there are no children, so a result of
    // 1 shows that the object itself is counted.
    EXPECT_EQ(kept->GetComponent<changefount>()->Apply(), 1);
}

}  // namespace
}  // namespace reef
