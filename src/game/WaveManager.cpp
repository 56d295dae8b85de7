/*
 * Fills a stage with creatures and handles their attack on the player. M_Start takes the stand and
 * the stage number, copies the stage's row, moves the swimming volume in front of the stand, then
 * draws creatures until the stage's count is reached. Each creature is built switched off, given
 * its data and the attack callback, and only then activated as a child of this object, which is
 * where the later searches look for it. The first attack that lands puts the game into the Die
 * state and starts the exit. The scene camera's culling mask is saved on enable, so that hiding
 * the scene can be undone.
 */
#include "src/game/WaveManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "src/creatures/IDisableAnimals.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/data/MyData.h"
#include "src/fishing/BirdBase.h"
#include "src/game/GameManager.h"
#include "src/game/Spawning.h"
#include "src/ports/Ports.h"
#include "src/services/LogServerManager.h"

namespace reef {

namespace {

constexpr const char* kSceneCameraName = "SceneCamera";
engine::Ref<WaveManager> current;

engine::Camera* SceneCamera(engine::World& world) {
    // The camera sits on the "SceneCamera" object or on a child of its rig.
    engine::GameObject* go = world.Find(kSceneCameraName);
    return go != nullptr ? go->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

}  // namespace

WaveManager* WaveManager::instance() {
    return current.get();
}

void WaveManager::Awake() {
    current = this;
    modelurl = "EnemyPrefab/My/";
}

void WaveManager::OnDestroy() {
    // A manager that woke later has already replaced this one in the slot, and must not be cleared
    // by the older one's end.
    if (current.get() == this) {
        current.reset();
    }
}

void WaveManager::OnEnable() {
    if (engine::Camera* camera = SceneCamera(world())) {
        // This saved mask is what DoRenderScene and OnDisable put back after NotRenderScene has
        // set the camera's mask to 0.
        camcullmask = camera->cullingMask;
    }
}

void WaveManager::OnDisable() {
    if (engine::Camera* camera = SceneCamera(world())) {
        camera->cullingMask = camcullmask;
    }
}

engine::Random& WaveManager::Rng() {
    // A generator set on this manager takes precedence over the world's shared one.
    return random_ != nullptr ? *random_ : world().random();
}

// --- spawning ---

void WaveManager::M_Start(engine::Transform* stand) {
    playerPos = stand;
    // The stage number is read once, here, so the game manager must hold the chosen stage before
    // this call. InstanceEnemy relies on both values stored above it.
    levelidChoose = GameManager::Instance()->nowLevel;
    InstanceEnemy();
}

// Draws a random id whose attack is within the stage's limit, or gives -1 when the table has none.
// The scan comes first because the draw below repeats until it hits a fitting row, and would never
// end without one.
int WaveManager::DrawEnemyId() {
    const int maxId = MyData::EnemyMaxID();
    bool anyFits = false;
    for (int id = 0; id <= maxId && !anyFits; ++id) {
        const MyEnemyData* row = MyData::GetEnemyDataByID(id);
        anyFits = row != nullptr && row->atk <= sdata.atkMax;
    }
    if (!anyFits) {
        engine::log::Error(
            "Init enemy: the creature table has no creature with atk at most {} (stage {}, creature ids "
            "0..{}); this stage spawns none",
            sdata.atkMax, levelidChoose, maxId);
        return -1;
    }
    for (;;) {
        // The + 1 lets the highest id be drawn too. Gaps in the table and creatures that are too
        // strong are simply drawn again.
        const int id = Rng().Range(0, maxId + 1);
        const MyEnemyData* row = MyData::GetEnemyDataByID(id);
        if (row != nullptr && row->atk <= sdata.atkMax) {
            return id;
        }
    }
}

void WaveManager::InstanceEnemy() {
    // Stage ids start at 1; the table refuses anything else by throwing.
    const MySceneData* row = levelidChoose > 0 ? MyData::GetSceneDataByID(levelidChoose) : nullptr;
    if (row == nullptr) {
        engine::log::Error("Init enemy: the stage table has no stage {}; this stage spawns none",
                           levelidChoose);
        // Clears the totals so those of an earlier stage do not linger.
        sumAttack = 0;
        count = 0;
        return;
    }
    // The copy must be in place before the steps below: DrawEnemyId reads its attack limit and
    // addfish its distance.
    sdata = *row;
    // Exact text: tools and people search the log for it.
    engine::log::Info("Init enemy  动物个数 {}   场景id {}", sdata.count, levelidChoose);
    PlaceSwimVolume(sdata.dir);
    sumAttack = 0;
    count = 0;
    // addfish takes one off count for a small creature and the increment puts it back, so that
    // pass gains nothing. With 3 of 5 reached, a small one goes 3, 2, 3 and the next one makes 4.
    // The loop still ends, because a small creature is never followed by another.
    while (count < sdata.count) {
        const int id = DrawEnemyId();
        if (id < 0) {
            break;
        }
        const MyEnemyData* enemy = MyData::GetEnemyDataByID(id);
        if (enemy->bird) {
            addfish(*enemy, 1.0f, true);
        }
        ++count;
    }
    // Scaled once, after the whole sum is known, and cut to a whole number: 155 at a scale of 0.5
    // gives 77.
    sumAttack = static_cast<int>(sumAttack * static_cast<double>(sdata.scorebasescale));
    Port<IStagePanel>(world()).OfferFreeWeapon();
}

WaveManager::Box WaveManager::SwimBounds() {
    engine::Transform* volume = scenesize_.get();
    // Read only once, because PlaceSwimVolume later overwrites this same transform with the band.
    // Reading it again would take the last band for the scene's limits.
    if (!haveBounds_ && volume != nullptr) {
        haveBounds_ = true;
        boundsCentre_ = volume->position();
        boundsSize_ = volume->lossyScale();
    }
    return {boundsCentre_, boundsSize_};
}

WaveManager::Box WaveManager::SwimBand(const engine::Transform& stand, float dir, bool* fits) {
    // The band is aimed at the point `dir` ahead of the stand on the ground plane. Yaw 0 looks
    // along +z, so a stand at the origin with yaw 90 and a distance of 40 aims at x 40, z 0.
    const Box bounds = SwimBounds();
    const glm::vec3 lo = bounds.centre - bounds.size * 0.5f;
    const glm::vec3 hi = bounds.centre + bounds.size * 0.5f;
    const float yaw = glm::radians(stand.eulerAngles().y);
    const glm::vec3 want = stand.position() + glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * dir;
    Box band;
    // Narrower rather than off its line: a stand looking across the scene keeps its band ahead of
    // it, as wide as the room to the nearer side allows (and never narrower than it is deep).
    const float room = 2.0f * std::min(want.x - lo.x, hi.x - want.x);
    // With the volume spanning x from -100 to 100 and the aim at x 80, the nearer side is 20 away
    // and the room is 40. The width is then at most 40, or kSwimDepth if that is larger.
    const float width = std::min({bounds.size.x, kSwimWidthPerDistance * dir, std::max(kSwimDepth, room)});
    band.size = glm::vec3(width, bounds.size.y, std::min(bounds.size.z, kSwimDepth));
    band.centre = glm::vec3(want.x, bounds.centre.y, want.z);
    // Inside the scene's volume: the band slides back in rather than leaving it.
    for (int axis : {0, 2}) {
        // Keeps half a band between the centre and each side: a band 20 deep in a volume from z 0
        // to 100, aimed at z 95, is centred at 90. The inner max matters when the band fills the
        // volume, where rounding could put the upper limit below the lower one, which std::clamp
        // does not allow.
        const float half = band.size[axis] * 0.5f;
        band.centre[axis] =
            std::clamp(band.centre[axis], lo[axis] + half, std::max(lo[axis] + half, hi[axis] - half));
    }
    // Measures how far the clamp moved the centre on the ground; up to 0.5 still counts as
    // fitting, so tiny shifts raise no warning.
    if (fits != nullptr) {
        *fits = glm::distance(glm::vec2(band.centre.x, band.centre.z), glm::vec2(want.x, want.z)) <= 0.5f;
    }
    return band;
}

void WaveManager::PlaceSwimVolume(float dir) {
    engine::Transform* volume = scenesize_.get();
    engine::Transform* stand = playerPos.get();
    if (volume == nullptr || stand == nullptr) {
        return;
    }
    bool fits = true;
    // Worked out from the cached scene limits, so a second call does not shrink or shift the
    // result of the first.
    const Box band = SwimBand(*stand, dir, &fits);
    if (!fits) {
        engine::log::Warning(
            "stage {}: its distance {} lies outside the scene's swimming volume; the creatures swim {:.1f} "
            "from the stand",
            levelidChoose, dir,
            glm::distance(glm::vec2(band.centre.x, band.centre.z),
                          glm::vec2(stand->position().x, stand->position().z)));
    }
    volume->SetPosition(band.centre);
    // The volume hangs under the wave manager's scene objects; its scale is its size.
    const glm::vec3 parentScale =
        volume->parent() != nullptr ? volume->parent()->lossyScale() : glm::vec3(1.0f);
    // Divides out the parent's scale to get the wanted world size: a width of 60 under a parent
    // scaled by 2 needs a local 30.
    volume->SetLocalScale(band.size / parentScale);
}

engine::GameObject* WaveManager::LoadExample(const std::string& name) {
    engine::IResourceProvider* resources = world().resources();
    // Only this provider can be asked whether a file exists. With another one the pointer is null
    // and the load is tried directly.
    auto* files = dynamic_cast<engine::Resources*>(resources);
    // The order sets the precedence: a template in the first folder hides one of the same name in
    // the second.
    for (const char* folder : {kExamplesPath, kShippedExamplesPath}) {
        const std::string path = folder + name;
        // Asked only where a file is there: a missing species is expected and
        // should not read as a loading error.
        if (files != nullptr && files->Locate(path).empty()) {
            continue;
        }
        if (engine::GameObject* found = resources->LoadPrefab(path)) {
            return found;
        }
    }
    return nullptr;
}

engine::GameObject* WaveManager::getfishmodel(const std::string& name) {
    if (world().resources() == nullptr) {
        engine::log::Error("getfishmodel: no resources to load {}{} from", kExamplesPath, name);
        return nullptr;
    }
    // LoadExample uses the provider without a check, so the test above has to come first. A
    // missing species falls back to template 0, and null is returned only when that is missing
    // too.
    if (engine::GameObject* found = LoadExample(name)) {
        return found;
    }
    engine::log::Warning("getfishmodel: no creature template {}{}; using {}0", kExamplesPath, name,
                         kExamplesPath);
    if (engine::GameObject* fallback = LoadExample("0")) {
        return fallback;
    }
    engine::log::Error("getfishmodel: neither creature template {}{} nor {}0 exists; the creature is skipped",
                       kExamplesPath, name, kExamplesPath);
    return nullptr;
}

BirdBase* WaveManager::addfish(const MyEnemyData& row, float size, bool countTowardsTarget) {
    engine::Random& rng = Rng();
    float factor = 1.0f;
    // On entry the flag still describes the previous creature. After a small one it is cleared
    // without a roll, so this creature has normal size.
    if (islittle) {
        islittle = false;
    } else if (rng.Range(0, 100) < kLittleChance) {
        islittle = true;
        // A small creature does not use up a spawn slot.
        --count;
        factor = rng.Range(0.5f, 1.0f);
    }
    const bool little = islittle;
    // Small creatures are extras and add nothing to the target sum, nor do those the caller
    // excludes.
    if (!little && countTowardsTarget) {
        sumAttack += static_cast<int>(static_cast<float>(row.money) * size);
    }

    // 1 for stages 1 to 20, 3 for 21 to 40, 9 for 41 to 60, ...
    const int steps = std::max(0, (levelidChoose - 1) / kStagesPerStep);
    // Stage 45 is two steps up and gives 9. A creature with maxHp 200 then gets 9 * 0.1 * 200 =
    // 180 health, or 90 as a small one with factor 0.5.
    const double multiplier = std::pow(3.0, steps);

    engine::GameObject* model = getfishmodel(row.englishName);
    if (model == nullptr) {
        return nullptr;
    }
    // Stays switched off until SetActive below, so its components wake with their data already
    // set. Being a child of this object lets GetAllEnemy and DisableAnimals find it.
    engine::GameObject* go = InstantiateInactive(world(), model, transform());
    auto* fish = go->GetComponent<BirdBase>();
    if (fish == nullptr) {
        engine::log::Error("addfish: creature template {} has no creature behaviour; creature {} is skipped",
                           row.englishName, row.id);
        world().DestroyImmediate(go);
        return nullptr;
    }
    const int height = rng.Range(1, 5);

    // In double and bounded: past a few dozen stages the multiplier alone no longer fits an int.
    const double health =
        std::clamp(multiplier * 0.1 * (factor * static_cast<double>(row.maxHp)), 0.0, kMaxHealth);
    fish->allsize = size;
    fish->SetBirdEnemyData(row.atk, row.fleeRatio, row.attackRatio, static_cast<int>(health), row.id,
                           row.size, static_cast<float>(row.attackRatio), static_cast<float>(row.fleeRatio));

    engine::Transform* stand = playerPos.get();
    // Without a stand the creature is set up around the world's origin, facing yaw 0.
    const glm::vec3 centre = stand != nullptr ? stand->position() : glm::vec3(0.0f);
    const float yaw = stand != nullptr ? stand->eulerAngles().y : 0.0f;
    // The distance range reaches 5 to either side of the stage's own: 35 to 45 for a distance of
    // 40.
    fish->SetBird(row, sdata.dir - 5, sdata.dir + 5, centre, static_cast<float>(height), 40, 4, 8, yaw,
                  AttackCallback());

    go->SetActive(true);
    // Multiplies the template's own scale instead of replacing it: 2.0 with factor 0.5 ends at
    // 1.0.
    go->transform()->SetLocalScale(go->transform()->localScale() * factor);
    if (little) {
        go->SetName(go->name() + "little");
    }
    return fish;
}

// Looks the row up and hands over to the overload above. Both need M_Start to have run, since
// health and distance come from the stage it stored. The result is null for an unknown id or an
// unusable template.
BirdBase* WaveManager::addfish(int id, float size, bool countTowardsTarget) {
    const MyEnemyData* row = MyData::GetEnemyDataByID(id);
    if (row == nullptr) {
        engine::log::Error("addfish: the creature table has no id {}", id);
        return nullptr;
    }
    return addfish(*row, size, countTowardsTarget);
}

void WaveManager::OnDeathEvent(int value) {
    if (OnDeathEvent_) {
        OnDeathEvent_(value);
    }
}

// --- the creature's attack ---

const std::function<void()>& WaveManager::AttackCallback() {
    if (!attackCallback_) {
        // Creatures may outlive their spawner for a frame; the callback finds
        // the game manager when it runs, never through this wave manager.
        attackCallback_ = [] { WaveManager::KillPlayer(); };
    }
    return attackCallback_;
}

void WaveManager::OnCreatureAttack() {
    KillPlayer();
}

void WaveManager::KillPlayer() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    // Several creatures can strike before the exit is over; only the first gets past this check,
    // so the player dies and is logged once.
    if (gm->gameState == GameState::Die) {
        return;
    }
    // Exact text: tools and people search the log for it.
    engine::log::Error("游戏结束");
    Port<IBattleScreen>(*world).StopOtherPop();
    if (LogServerManager* logs = LogServerManager::Instance()) {
        logs->LogMissionPassEvent(std::to_string(gm->nowLevel), 0);
    }
    // Set before GameExit so that a strike arriving during the exit already finds the Die state.
    gm->gameState = GameState::Die;
    gm->GameExit();
}

// --- the scene around the creatures ---

std::vector<engine::Transform*> WaveManager::GetAllEnemy() const {
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : transform()->children()) {
        // Looks at direct children only and leaves out those without creature information, such as
        // other objects parented here.
        if (child->gameObject()->GetComponent<IEnemyInfo>() != nullptr) {
            out.push_back(child);
        }
    }
    return out;
}

void WaveManager::DisableAnimals() {
    // A copy: a creature may leave the list while it disables itself.
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        // One creature may carry several components that can be disabled, and each is told.
        for (IDisableAnimals* target : child->gameObject()->GetComponents<IDisableAnimals>()) {
            target->DisableSelf();
        }
    }
}

void WaveManager::NotRenderScene() {
    // Darkens the scene without disabling its camera: the lights go off and an empty mask leaves
    // no layer to draw. Light entries that are empty or gone are skipped.
    for (const auto& light : lights) {
        if (engine::Light* l = light.get()) {
            l->SetEnabled(false);
        }
    }
    if (engine::Camera* camera = SceneCamera(world())) {
        camera->cullingMask = 0;
    }
}

void WaveManager::DoRenderScene() {
    for (const auto& light : lights) {
        if (engine::Light* l = light.get()) {
            // Every listed light is switched on, whatever its state was before NotRenderScene.
            l->SetEnabled(true);
        }
    }
    if (engine::Camera* camera = SceneCamera(world())) {
        camera->cullingMask = camcullmask;
    }
}

void WaveManager::ChangeWeather(int /*weatherId*/) {}

// The strings are the registered names and are separate from the members: scenesize_ is known as
// "scenesize".
void WaveManager::Reflect(engine::TypeBuilder<WaveManager>& type) {
    type.Field("lights", &WaveManager::lights)
        .Field("mainLight", &WaveManager::mainLight)
        .Field("ground", &WaveManager::ground)
        .Field("sh", &WaveManager::sh)
        .Field("scenesize", &WaveManager::scenesize_);
}

}  // namespace reef
