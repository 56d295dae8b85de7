/*
 * Checks how layer numbers, layer names and integer bit masks convert into one another. The tests
 * call static functions on one shared name table, first with its default names, then after adding
 * names one at a time or from a JSON object. A mask has bit n set for layer n, so the tests
 * compare results with plain integers. Rejected input is checked twice, by the return value and by
 * the errors a log capture collects.
 */
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using engine::LayerMask;

class LayerMaskTest : public ::testing::Test {
protected:
    LayerMaskTest() { engine::log::SetPrinting(false); }
    // The name table is static and outlives the fixture, so a name such as "fish" on layer 8 would
    // otherwise leak into whichever test runs next.
    ~LayerMaskTest() override { LayerMask::ResetNames(); }
};

TEST_F(LayerMaskTest, DefaultNamesMapBothWays) {
    struct Case {
        int layer;
        const char* name;
    };
    for (Case c : {Case{0, "Default"}, Case{1, "TransparentFX"}, Case{2, "Ignore Raycast"}, Case{4, "Water"},
                   Case{5, "UI"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    // Unnamed slots and outside names are nobody's: -1 used as a mask then means every layer.
    EXPECT_EQ(LayerMask::NameToLayer("layername"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::NameToLayer("default"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, MasksCombineNamedLayersAndSkipUnknownOnes) {
    EXPECT_EQ(LayerMask::GetMask("Default"), 1);
    // Layers 0, 4 and 5 give 1 << 0, 1 << 4 and 1 << 5, which together make 49.
    EXPECT_EQ(LayerMask::GetMask("Default", "Water", "UI"), 1 | 16 | 32);
    EXPECT_EQ(LayerMask::GetMask("Water", "no such layer"), 16);
    EXPECT_EQ(LayerMask::GetMask("no such layer"), 0);

    EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 2));
    for (int layer : {0, 1, 3, 31}) {
        EXPECT_TRUE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, layer)) << layer;
        EXPECT_TRUE(LayerMask::Contains(-1, layer)) << layer;
    }
    // Even the mask with every bit set holds no layer outside 0 to 31. The range has to be checked
    // before shifting, since shifting a 32-bit int by 32 or by -1 is undefined.
    EXPECT_FALSE(LayerMask::Contains(-1, 32));
    EXPECT_FALSE(LayerMask::Contains(-1, -1));
}

TEST_F(LayerMaskTest, ContentNamesMoreLayers) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "fish"));
    EXPECT_EQ(LayerMask::NameToLayer("fish"), 8);
    EXPECT_EQ(LayerMask::GetMask("fish", "Default"), (1 << 8) | 1);
    // The top layer is an ordinary one: its bit is the sign bit of the mask.
    ASSERT_TRUE(LayerMask::SetLayerName(31, "top"));
    // The mask for layer 31 is negative as an int, so a membership test written as "greater than
    // zero" would fail here.
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask("top"), 31));

    engine::LogCapture log;
    EXPECT_FALSE(LayerMask::SetLayerName(32, "beyond"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "before"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "layers are 0 to 31"), 2);

    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("fish"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
}

TEST_F(LayerMaskTest, LayerTableFromContentSkipsBadEntriesAndKeepsTheRest) {
    auto table =
        nlohmann::json::parse(R"({"8": "fish", "15": "bowl", "40": "far", "x": "bad", "9": 3, "010": "z"})");
    engine::LogCapture log;
    // The entries that load are 8, 15 and "010". The other three each log one error: 40 is out of
    // range, "x" is no number, and the value for 9 is not a string.
    EXPECT_EQ(LayerMask::LoadLayerNames(table, "settings.json"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("fish"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("bowl"), 15);
    // Keys are read as decimal. Read as octal, "010" would be layer 8 and collide with "fish".
    EXPECT_EQ(LayerMask::NameToLayer("z"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("far"), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "settings.json"), 3);
    EXPECT_TRUE(log.Contains("\"40\""));
    EXPECT_TRUE(log.Contains("\"x\""));
    EXPECT_TRUE(log.Contains("layer 9"));

    EXPECT_EQ(LayerMask::LoadLayerNames(nlohmann::json::array({"fish"}), "scene Menu"), 0);
    EXPECT_TRUE(log.Contains("scene Menu"));
    // A table that is not an object is refused whole, and the names loaded before it stay.
    EXPECT_EQ(LayerMask::NameToLayer("fish"), 8);
}

}  // namespace
