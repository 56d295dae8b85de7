/*
 * Builds a creature's visible body from its table row: template, scale, swim animation, then
 * material. The id overload only finds the row and hands it to the row overload, which does the
 * work. A missing row or template ends the build with null, while a missing clip, controller or
 * texture still yields a body.
 */
#include "src/fishing/FishManager.h"

#include "engine/anim/AnimatorControllers.h"
#include "engine/io/Resources.h"
#include "src/data/MyData.h"

namespace reef {

namespace {

// Body material values the fish shader was tuned with.
constexpr float kMetallic = -0.2f;
constexpr float kGloss = 0.05f;
constexpr float kTextureBrightness = 1.3f;

engine::Resources* AsResources(engine::World& world) {
    // Gives null both when the world has no resources and when they are of another type, so
    // callers test the result.
    return dynamic_cast<engine::Resources*>(world.resources());
}

}  // namespace

void FishManager::Awake() {
    modelurl = "EnemyPrefab/My/fish/";
}

std::string FishManager::FirstPart(std::string_view value) {
    // Cuts at the first dot: "a.b.c" gives "a". Without a dot, find returns npos and the whole
    // string is kept.
    return std::string(value.substr(0, value.find('.')));
}

engine::AnimationClip FishManager::LoadSwimClip(const std::string& path, std::string_view clipName) {
    // One second stands in until a positive length is read, so every failure path below still
    // returns a playable clip.
    engine::AnimationClip clip{std::string(clipName), 1.0f};
    engine::Resources* resources = AsResources(world());
    if (resources == nullptr || resources->Locate(path).empty()) {
        engine::log::Warning("fish swim animation {} not found; playing it as 1 s long", path);
        return clip;
    }
    auto document = resources->LoadJson(path);
    if (document && document->is_object()) {
        auto it = document->find("length");
        if (it != document->end() && it->is_number() && it->get<float>() > 0) {
            clip.length = it->get<float>();
            return clip;
        }
    }
    engine::log::Warning("fish swim animation {} has no positive length; playing it as 1 s long", path);
    return clip;
}

FishModel* FishManager::addfish(const MyEnemyData& data, engine::Transform* father,
                                std::string_view anmmodel) {
    engine::World& w = world();
    const std::string folder = Folder(data);
    const std::string templatePath = folder + FirstPart(data.skin);
    engine::GameObject* prefab = w.resources() != nullptr ? w.resources()->LoadPrefab(templatePath) : nullptr;
    // Checked before anything is instantiated, so a failed build leaves nothing under father and
    // keeps the former model and anm_.
    if (prefab == nullptr) {
        engine::log::Error("fish model {} does not exist (creature {}); no body is made", templatePath,
                           data.id);
        return nullptr;
    }
    engine::GameObject* body = w.Instantiate(prefab, father);
    body->transform()->SetLocalScale(glm::vec3(data.modelsize));

    auto* built = body->AddComponent<FishModel>();
    built->CollectRenderers(body);

    anm_ = LoadSwimClip(folder + FirstPart(data.swim), FirstPart(data.swim));
    auto* animator = body->AddComponent<engine::Animator>();
    if (auto base = w.Service<engine::AnimatorControllers>().Load(anmmodel)) {
        auto swapped = std::make_shared<engine::AnimatorOverrideController>(base);
        // Both clip slots get the same swim clip. The override is created per body, so species can
        // share one base controller and still swim differently.
        swapped->SetClip("1", anm_);
        swapped->SetClip("2", anm_);
        animator->SetOverrideController(swapped);
    }
    built->anm = animator;

    // A new material for each body, so the texture set below belongs to this creature alone.
    auto material = std::make_shared<CreatureMaterial>();
    material->shader = "toutie";
    const std::string texturePath = folder + FirstPart(data.img);
    engine::Resources* resources = AsResources(w);
    if (resources != nullptr && !resources->Locate(texturePath).empty()) {
        material->SetTexture("_Albedo", texturePath);
    } else {
        engine::log::Warning("fish texture {} not found (creature {})", texturePath, data.id);
    }
    material->SetFloat("_jinshudu", kMetallic);
    material->SetFloat("_gaoguangdu", kGloss);
    material->SetFloat("_tietuliangdu", kTextureBrightness);
    // Given to the body once it is whole: its parts are drawn with it from then on.
    built->SetMat(material);

    // Follows the latest successful build; a further call points it at the new body and leaves the
    // earlier one in place.
    model = built;
    return built;
}

FishModel* FishManager::addfish(int fishid, engine::Transform* father, std::string_view anmcontroller) {
    const MyEnemyData* row = MyData::GetEnemyDataByID(fishid);
    if (row == nullptr) {
        engine::log::Error("the creature table has no creature with id {}; no body is made", fishid);
        return nullptr;
    }
    return addfish(*row, father, anmcontroller);
}

}  // namespace reef
