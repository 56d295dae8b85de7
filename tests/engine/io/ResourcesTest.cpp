/*
 * Loads text, prefabs and scenes from a throwaway folder tree and checks what is found, what is
 * refused and what is logged. The fixture builds two resource roots, shipped and generated, and
 * each test makes its own Resources over the ones it needs. Tests that load prefabs or scenes also
 * hand that object to the World first. A separate test at the end checks how the data folder is
 * chosen from the environment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("reef-res-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a folder under the same process id.
        fs::remove_all(root);
        fs::create_directories(root / "shipped" / "Datas");
        fs::create_directories(root / "shipped" / "Prefabs");
        fs::create_directories(root / "shipped" / "Scenes");
        fs::create_directories(root / "generated" / "Audio");
        Write("shipped/Datas/EnemyData.csv", "id,name\n0,clownfish\n");
        Write("shipped/Prefabs/Fish.json", R"({"name": "Fish", "tag": "Bird"})");
        Write("shipped/Prefabs/Broken.json", R"({"name": "Fish", )");
        Write("shipped/Scenes/Menu.json", R"({"objects": [{"name": "UICanvas"}]})");
        Write("generated/Audio/click.wav", "RIFF");
        // Sits beside the resource roots, not in them, so that "../secret" points at a file that
        // really exists.
        Write("secret.txt", "not a resource");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next call. It makes no folders; the parent must exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    fs::path root;
    World world;
};

TEST_F(ResourcesTest, FindsByPathWithoutExtensionAcrossRoots) {
    Resources res(world, {root / "shipped", root / "generated"});
    EXPECT_EQ(*res.LoadText("Datas/EnemyData"), "id,name\n0,clownfish\n");
    // An empty path means not found. The clip exists only in the second root, so this also shows
    // that the search goes past the first.
    EXPECT_FALSE(res.Locate("Audio/click").empty());
    LogCapture capture;
    EXPECT_FALSE(res.LoadText("Datas/Nothing").has_value());
    EXPECT_TRUE(capture.Contains("Datas/Nothing"));
}

TEST_F(ResourcesTest, PathsCannotLeaveTheResourcesFolder) {
    Resources res(world, {root / "shipped"});
    LogCapture capture;
    // The last one starts inside a real folder and climbs out afterwards, so checking only the
    // start of a path would miss it.
    for (const char* bad : {"../secret", "../secret.txt", "/etc/passwd", "Datas/../../secret"}) {
        EXPECT_TRUE(res.Locate(bad).empty()) << bad;
    }
    EXPECT_GE(capture.Count(LogLevel::Error, "leaves the resources folder"), 3);
    EXPECT_TRUE(JoinInside(root, "a/../b").string().find("..") == std::string::npos);
}

TEST_F(ResourcesTest, PrefabsAreCachedTemplatesAndBadJsonIsReported) {
    Resources res(world, {root / "shipped"});
    world.SetResources(&res);
    GameObject* fish = res.LoadPrefab("Prefabs/Fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_TRUE(fish->isAsset());
    EXPECT_EQ(fish->resourcePath(), "Prefabs/Fish");
    // The same pointer comes back: the second load is served from the cache.
    EXPECT_EQ(res.LoadPrefab("Prefabs/Fish"), fish);
    // The template carries the tag Bird, but searches of the world must not turn up templates,
    // only objects placed in it.
    EXPECT_EQ(world.FindWithTag("Bird"), nullptr);

    LogCapture capture;
    EXPECT_EQ(res.LoadPrefab("Prefabs/Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("Prefabs/Broken"));
    EXPECT_TRUE(capture.Contains("not valid JSON"));
}

struct RefusedPrefab {
    const char* path;
    const char* reason;
};

// Each stopped the game (an uncaught type or range error, a stack overflow in
// the copy of a deep tree) or recursed without end before.
TEST_F(ResourcesTest, PrefabsThatCannotBeReadAreRefusedWhole) {
    // Each child adds two levels, its object and its list, so 50000 children plus the root make
    // 100002 levels against a limit of 128.
    std::string deep = R"({"name": "root", "children": [)";
    std::string close = "]}";
    for (int i = 0; i < 50000; ++i) {
        deep += R"({"name": "c", "children": [)";
        close += "]}";
    }
    Write("shipped/Prefabs/Deep.json", deep + close);
    // Deep and Fish come from the temporary folder; the other prefabs named below are not written
    // here and come from the fixtures.
    Resources res(world, {fs::path(REEF_TEST_FIXTURES) / "documents", root / "shipped"});
    world.SetResources(&res);
    const std::vector<RefusedPrefab> cases = {
        {"Prefabs/Deep", "nesting deeper than 128 levels"},
        {"Prefabs/NameNotText", "\"name\" must be a string"},
        {"Prefabs/NumberPastDouble", "number overflow"},
        {"Prefabs/SelfPlacing", "places itself (Prefabs/SelfPlacing -> Prefabs/SelfPlacing)"},
        {"Prefabs/PlacesA", "places itself (Prefabs/PlacesA -> Prefabs/PlacesB -> Prefabs/PlacesA)"},
    };
    for (const RefusedPrefab& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so a line logged by an earlier one can't satisfy the
        // checks.
        LogCapture capture;
        EXPECT_EQ(res.LoadPrefab(c.path), nullptr);
        EXPECT_TRUE(capture.Contains(c.path));
        EXPECT_TRUE(capture.Contains(c.reason));
    }
    // Loaded through the same Resources, to show that the refusals above leave it usable.
    EXPECT_NE(res.LoadPrefab("Prefabs/Fish"), nullptr) << "the good ones still load";
}

TEST_F(ResourcesTest, ScenesLoadFromTheScenesFolder) {
    Resources res(world, {root / "shipped"});
    world.SetResources(&res);
    ASSERT_TRUE(world.scenes().LoadSceneNow("Menu"));
    EXPECT_NE(world.Find("UICanvas"), nullptr);
}

TEST(AppPathsTest, DataFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the text behind getenv's pointer may change when the variable is set
    // or removed.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(AppPaths::DefaultPersistentData(), fs::path("/tmp/xdg-test/reefhunt"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_NE(AppPaths::DefaultPersistentData().string().find(".local/share/reefhunt"), std::string::npos);
    // If the variable was not set before, the unsetenv above has already restored that state. The
    // checks in between are EXPECT, which carry on after a failure, so this point is still
    // reached.
    if (oldXdg) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    AppPaths p = AppPaths::Make("/a/assets", "/d");
    EXPECT_EQ(p.streamingAssets, fs::path("/a/assets/StreamingAssets"));
}

}  // namespace
