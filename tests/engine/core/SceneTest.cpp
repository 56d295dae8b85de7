/*
 * Loads scenes and prefabs from JSON held in memory and checks what the world contains afterwards.
 * The scene loader gets its documents and templates through MemoryResources, which builds a
 * template in the world on first use and then hands out the same one. Objects placed from a prefab
 * are part of the scene, while the template behind them is not found by tag searches. The tests
 * cover immediate, queued and background loads, missing scenes, the moment at which Awake runs,
 * and prefabs that contain themselves.
 */
#include <gtest/gtest.h>

#include <map>

#include "Recorder.h"

using namespace engine;
using testing_support::kStep;
using testing_support::Recorder;

namespace {

// Scenes and prefabs from memory, as the resources folder would give them.
class MemoryResources : public IResourceProvider {
public:
    explicit MemoryResources(World& world) : world_(world) {}
    std::map<std::string, Json> scenes;
    std::map<std::string, Json> prefabs;
    // Templates already built, by path. A Ref tests as false once its object is gone, and the
    // template is then built anew.
    std::map<std::string, Ref<GameObject>> loaded;

    GameObject* LoadPrefab(std::string_view path) override {
        std::string key(path);
        // For a new path the index operator adds an empty Ref, which tests as false, so the search
        // goes on below.
        if (loaded[key]) {
            return loaded[key].get();
        }
        auto it = prefabs.find(key);
        if (it == prefabs.end()) {
            return nullptr;
        }
        GameObject* asset = world_.CreateAsset(std::make_shared<const Json>(it->second), key);
        // Entered only after CreateAsset has returned. A template that asks for itself while it is
        // being built therefore does not find itself here, and the chain of prefabs under
        // construction shows as a cycle.
        loaded[key] = Ref<GameObject>(asset);
        return asset;
    }
    std::shared_ptr<const Json> LoadSceneDocument(std::string_view name) override {
        auto it = scenes.find(std::string(name));
        return it == scenes.end() ? nullptr : std::make_shared<const Json>(it->second);
    }
    // Looks at the documents only, so asking does not build a template.
    bool HasPrefab(std::string_view path) const override { return prefabs.count(std::string(path)) > 0; }

private:
    World& world_;
};

struct Spawns : Component {
    // Written as {"asset": path} in a document. It then refers to the template itself, not to an
    // object placed in the scene.
    Ref<GameObject> prefab;
    static void Reflect(TypeBuilder<Spawns>& t) { t.Field("prefab", &Spawns::prefab); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.registry().Add<Recorder>("Recorder");
        world.registry().Add<Spawns>("Spawns");
        world.SetResources(&res);
        // Three roots that take different ways: a plain object, one whose field refers to a
        // template, and a prefab that is placed with its own name and position.
        res.scenes["Menu"] = Json::parse(R"({"name": "Menu", "objects": [
            {"name": "UICanvas", "components": [{"type": "Recorder", "label": "menu"}]},
            {"name": "Spawner", "components": [{"type": "Spawns", "prefab": {"asset": "Prefabs/Fish"}}]},
            {"prefab": "Prefabs/Fish", "name": "PlacedFish", "components": [{"type": "Transform", "position": [0, 0, 9]}]}
        ]})");
        res.scenes["场景1"] =
            Json::parse(R"({"name": "场景1", "objects": [{"name": "SceneCamera", "tag": "MainCamera"}]})");
        res.prefabs["Prefabs/Fish"] = Json::parse(R"({"name": "Fish", "tag": "Bird",
            "components": [{"type": "Recorder", "label": "fish"}], "children": [{"name": "head"}]})");
        testing_support::TakeJournal();
    }
    World world;
    MemoryResources res{world};
};

TEST_F(SceneTest, LoadBuildsTheSceneWithPrefabsAndTemplateReferences) {
    ASSERT_TRUE(world.scenes().LoadSceneNow("Menu"));
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
    GameObject* placed = world.Find("PlacedFish");
    ASSERT_NE(placed, nullptr);
    // The tag and the child "head" come from the prefab; the name and z = 9 come from the entry in
    // the scene, which wins over the template.
    EXPECT_EQ(placed->tag(), "Bird");
    EXPECT_FLOAT_EQ(placed->transform()->position().z, 9.0f);
    EXPECT_NE(placed->transform()->Find("head"), nullptr);
    auto* spawns = world.Find("Spawner")->GetComponent<Spawns>();
    ASSERT_TRUE(spawns->prefab);
    EXPECT_TRUE(spawns->prefab->isAsset());
    // Templates are never part of the scene.
    EXPECT_EQ(world.FindGameObjectsWithTag("Bird").size(), 1u);
    // The template carries the tag "Bird" too but is not counted. Only the placed fish and then
    // this copy are, hence 1 and 2.
    GameObject* copy = world.Instantiate(spawns->prefab.get());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(world.FindGameObjectsWithTag("Bird").size(), 2u);
}

TEST_F(SceneTest, SwitchReplacesTheSceneButKeepsPersistentObjects) {
    world.scenes().LoadSceneNow("Menu");
    GameObject* keeper = world.CreateGameObject("SaveManager");
    world.DontDestroyOnLoad(keeper);
    // Held as a Ref because the switch destroys the canvas: the Ref then tests as false, where a
    // plain pointer would dangle.
    Ref<GameObject> canvas(world.Find("UICanvas"));
    world.scenes().LoadScene("场景1");
    world.RunFrame(kStep);
    EXPECT_EQ(world.scenes().activeSceneName(), "场景1");
    EXPECT_FALSE(canvas);
    EXPECT_NE(world.Find("SaveManager"), nullptr);
    EXPECT_NE(world.FindWithTag("MainCamera"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationUntilAllowed) {
    world.scenes().LoadSceneNow("Menu");
    auto op = world.scenes().LoadSceneAsync("场景1");
    // Set before the first frame, so the load gets ready but may not switch. Progress stays at 0.9
    // however many of the ten frames pass, and the old scene remains the active one.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) {
        world.RunFrame(kStep);
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
    // One more frame is enough to switch, and only then do isDone and a progress of 1 appear.
    op->allowSceneActivation = true;
    world.RunFrame(kStep);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.scenes().activeSceneName(), "场景1");
}

TEST_F(SceneTest, MissingSceneIsReportedAndTheCurrentOneStays) {
    world.scenes().LoadSceneNow("Menu");
    LogCapture capture;
    // The load fails before the current scene is taken down, so its canvas can still be found.
    EXPECT_FALSE(world.scenes().LoadSceneNow("场景99"));
    EXPECT_NE(world.Find("UICanvas"), nullptr);
    EXPECT_TRUE(capture.Contains("场景99"));
    auto op = world.scenes().LoadSceneAsync("场景99");
    for (int i = 0; i < 5; ++i) {
        world.RunFrame(kStep);
    }
    // A failed load is done as well, so a caller that waits for isDone must look at succeeded to
    // tell the two apart.
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->succeeded);
}

TEST_F(SceneTest, EveryRootAwakensOnlyAfterTheWholeSceneExists) {
    struct Looker : Component {
        bool sawCamera = false;
        void Awake() override { sawCamera = world().FindWithTag("MainCamera") != nullptr; }
    };
    world.registry().Add<Looker>("Looker");
    // The looker is listed before the camera. If Awake ran as each root was built, it would not
    // find the camera yet.
    res.scenes["order"] = Json::parse(R"({"objects": [
        {"name": "first", "components": [{"type": "Looker"}]},
        {"name": "SceneCamera", "tag": "MainCamera"}]})");
    world.scenes().LoadSceneNow("order");
    EXPECT_TRUE(world.Find("first")->GetComponent<Looker>()->sawCamera);
}

// The chain is the text expected in the log: the paths in the order they were entered, up to the
// one that comes round again.
struct PrefabCycle {
    const char* name;
    std::map<std::string, Json> prefabs;
    const char* chain;
};

// A template that places itself, or two that place each other, recursed without end.
TEST_F(SceneTest, PrefabsThatPlaceThemselvesAreRefused) {
    const std::vector<PrefabCycle> cases = {
        {"itself",
         {{"Prefabs/Loop", Json::parse(R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})")}},
         "Prefabs/Loop -> Prefabs/Loop"},
        {"each other",
         {{"Prefabs/A", Json::parse(R"({"name": "A", "children": [{"prefab": "Prefabs/B"}]})")},
          {"Prefabs/B",
           Json::parse(
               R"({"name": "B", "children": [{"name": "x", "children": [{"prefab": "Prefabs/A"}]}]})")}},
         "Prefabs/A -> Prefabs/B -> Prefabs/A"},
        // Found by fuzzing: loading the referenced template built it again inside itself.
        {"a field naming its own template",
         {{"Prefabs/Spawner",
           Json::parse(
               R"({"name": "Spawner", "components": [{"type": "Spawns", "prefab": {"asset": "Prefabs/Spawner"}}]})")}},
         "Prefabs/Spawner -> Prefabs/Spawner"},
    };
    for (const PrefabCycle& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and provider for each case, so no template from an earlier one is found in
        // the cache.
        World w;
        w.registry().Add<Spawns>("Spawns");
        MemoryResources r{w};
        w.SetResources(&r);
        r.prefabs = c.prefabs;
        // The map is sorted by path, so begin() gives "Prefabs/A" for the pair, which is where the
        // expected chain starts. The plain objects before and after it show that only the cyclic
        // entry is lost.
        r.scenes["Cycle"] = Json{
            {"objects", Json::array({Json{{"name", "Before"}}, Json{{"prefab", c.prefabs.begin()->first}},
                                     Json{{"name", "After"}}})}};
        LogCapture capture;
        ASSERT_TRUE(w.scenes().LoadSceneNow("Cycle"));
        EXPECT_TRUE(capture.Contains(c.chain)) << "the cycle is named";
        // Asking for the template directly gives null too, so no half-built one was kept.
        EXPECT_EQ(r.LoadPrefab(c.prefabs.begin()->first), nullptr);
        EXPECT_NE(w.Find("Before"), nullptr) << "the rest of the scene loads";
        EXPECT_NE(w.Find("After"), nullptr);
    }
}

}  // namespace
