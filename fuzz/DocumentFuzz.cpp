// Scene and prefab documents: any text read as the resources read it, built
// into a world, copied as Instantiate copies it, and destroyed. The document
// may place itself as the template "Prefabs/Fuzz" and a fixed one as "Prefabs/Fish".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/JsonReader.h"
#include "fuzz/FuzzCheck.h"

using namespace engine;

namespace {

// Fields of every kind a document sets.
struct FuzzLabel : Component {
    std::string text;
    int size = 10;
    float speed = 1;
    bool flag = false;
    uint8_t small = 0;
    int64_t big = 0;
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    static void Reflect(TypeBuilder<FuzzLabel>& t) {
        t.Field("text", &FuzzLabel::text)
            .Field("size", &FuzzLabel::size)
            .Field("speed", &FuzzLabel::speed)
            .Field("flag", &FuzzLabel::flag)
            .Field("small", &FuzzLabel::small)
            .Field("big", &FuzzLabel::big)
            .Field("position", &FuzzLabel::position)
            .Field("color", &FuzzLabel::color)
            .Field("rotation", &FuzzLabel::rotation);
    }
};

// Covers references to a component and to an object, alone and in a list, beside a plain list of
// numbers.
struct FuzzPanel : Component {
    Ref<FuzzLabel> title;
    Ref<GameObject> content;
    std::vector<Ref<GameObject>> items;
    std::vector<float> weights;
    static void Reflect(TypeBuilder<FuzzPanel>& t) {
        t.Field("title", &FuzzPanel::title)
            .Field("content", &FuzzPanel::content)
            .Field("items", &FuzzPanel::items)
            .Field("weights", &FuzzPanel::weights);
    }
};

// Serves prefabs and scenes from memory instead of from files. The input stands behind one prefab
// path and behind every scene name, and the assets made on the way are noted for the caller to
// destroy.
class FuzzResources : public IResourceProvider {
public:
    explicit FuzzResources(World& world) : world_(world) {}
    // The document under test. Until it is set, "Prefabs/Fuzz" loads as null.
    std::shared_ptr<const Json> current;
    // Nothing is cached by path: a document that names the same prefab twice can add two assets
    // here, and each needs its own destroy.
    std::vector<GameObject*> made;

    GameObject* LoadPrefab(std::string_view path) override {
        std::shared_ptr<const Json> doc;
        // The input can name itself as a template, so building it may come back here while it is
        // still being built.
        if (path == "Prefabs/Fuzz") {
            doc = current;
        } else if (path == "Prefabs/Fish") {
            // Parsed on the first request and shared by later runs, which is sound because the
            // document is const.
            static const auto fish = std::make_shared<const Json>(Json::parse(
                R"({"name": "Fish", "tag": "Bird", "components": [{"type": "FuzzLabel", "size": 3}],
                    "children": [{"name": "head"}]})"));
            doc = fish;
        }
        if (!doc) {
            return nullptr;
        }
        GameObject* asset = world_.CreateAsset(doc, std::string(path));
        if (asset != nullptr) {
            made.push_back(asset);
        }
        return asset;
    }
    // The name is ignored, so whatever scene is asked for is the input.
    std::shared_ptr<const Json> LoadSceneDocument(std::string_view) override { return current; }
    // Has to list the same paths that LoadPrefab answers.
    bool HasPrefab(std::string_view path) const override {
        return path == "Prefabs/Fuzz" || path == "Prefabs/Fish";
    }

private:
    World& world_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reef::fuzz::Quiet();
    return 0;
}

// Parses the input within limits, builds it as a prefab, copies it, then loads it as a scene and
// runs one frame. Most of the test is that none of this crashes; the only explicit check is on
// rejected text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JsonError error;
    std::optional<Json> doc =
        ParseJsonBounded<Json>(reef::fuzz::AsText(data, size), "fuzz.json", JsonLimits::Document(), error);
    if (!doc) {
        // Refusing bad text is a normal outcome, but the refusal must carry both a fault kind and
        // a message.
        REEF_FUZZ_CHECK(error.fault != JsonFault::None && !error.message.empty());
        return 0;
    }
    // A new world for each input, so nothing built from one can affect the next. The types are
    // registered before any document that names them is built.
    World world;
    world.registry().Add<FuzzLabel>("FuzzLabel");
    world.registry().Add<FuzzPanel>("FuzzPanel");
    FuzzResources resources(world);
    world.SetResources(&resources);
    // Must be in place before the build below, since that may ask for "Prefabs/Fuzz".
    resources.current = std::make_shared<const Json>(std::move(*doc));
    // A document that cannot be built gives null, and the scene load is still tried.
    if (GameObject* built = world.InstantiateDocument(*resources.current, nullptr, "fuzz.json")) {
        // Instantiate writes the tree out and builds it again.
        if (GameObject* copy = world.Instantiate(built)) {
            world.DestroyImmediate(copy);
        }
        world.DestroyImmediate(built);
    }
    // A scene of it: its "objects" one root each.
    world.scenes().LoadSceneNow("Fuzz");
    world.RunFrame(0.02);
    // The templates go last, after the copy, the original and the scene frame that may have drawn
    // on them.
    for (GameObject* asset : resources.made) {
        world.DestroyImmediate(asset);
    }
    return 0;
}
