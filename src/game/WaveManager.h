#pragma once
// Fills a stage with creatures when the player's stand is set up: draws rows
// from the creature table within the stage's strength, makes each one from its
// template, sizes it and sums the stage's target value. Also holds the scene's
// lights and camera mask (so menus can stop drawing the 3D scene behind
// full-screen panels) and the attack callback that kills the player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Light.h"
#include "src/data/MyEnemyData.h"
#include "src/data/MySceneData.h"
#include "src/fishing/FishBattleHooks.h"

namespace engine {
class GameObject;
class Random;
class Transform;
}  // namespace engine

namespace reef {

class BirdBase;

class WaveManager : public engine::Component, public IFishSpawner {
public:
    static constexpr const char* kExamplesPath = "EnemyPrefab/My/Examples/";
    // Where the shipped creature templates live inside the resources folder;
    // looked at after kExamplesPath.
    static constexpr const char* kShippedExamplesPath = "Prefabs/EnemyPrefab/My/Examples/";
    // In 100: the chance that a creature after a full-size one is small.
    static constexpr int kLittleChance = 40;
    // Creatures' health grows by this factor every kStagesPerStep stages.
    static constexpr int kStagesPerStep = 20;
    // Upper bound of a spawned creature's maximum health, before its own size factor.
    static constexpr double kMaxHealth = 1.0e9;
    // Depth of the band a stage's creatures swim in: from dir - 5 to dir + 5 ahead of the stand.
    static constexpr float kSwimDepth = 10.0f;
    // The band is at most this wide for each unit of its distance, so it stays well inside
    // the aim camera's turning limits.
    static constexpr float kSwimWidthPerDistance = 1.2f;

    // The scene's wave manager; empty when the scene has none.
    static WaveManager* instance();

    std::string modelurl;
    engine::Ref<engine::Transform> playerPos;
    int levelidChoose = 0;
    MySceneData sdata;
    int count = 0;
    bool islittle = false;
    int sumAttack = 0;
    // Installed by the battle screen; called with every kill's value.
    std::function<void(int)> OnDeathEvent_;

    // --- set in the scene ---
    std::vector<engine::Ref<engine::Light>> lights;
    engine::Ref<engine::Light> mainLight;
    engine::Ref<engine::GameObject> ground;
    engine::Ref<engine::GameObject> sh;
    engine::Ref<engine::Transform> scenesize_;

    // The "SceneCamera" culling mask saved when the wave manager was enabled.
    uint32_t camcullmask = 0xffffffffU;

    void M_Start(engine::Transform* stand);
    void InstanceEnemy();
    // Moves the swimming volume (`scenesize`) to the stage's distance: a band
    // kSwimDepth deep centred `dir` ahead of the stand along its yaw, as wide as
    // the scene allows round that point (and kSwimWidthPerDistance × dir at most),
    // kept inside the volume the scene set out.
    void PlaceSwimVolume(float dir);
    // The swimming volume as the scene set it out (before any stage's band), centre and size.
    struct Box {
        glm::vec3 centre{0.0f};
        glm::vec3 size{0.0f};
    };
    Box SwimBounds();
    // Where the band of a stage at distance `dir` from `stand` lies, and whether it fits in the
    // scene's volume without being pushed back in.
    Box SwimBand(const engine::Transform& stand, float dir, bool* fits = nullptr);
    BirdBase* addfish(const MyEnemyData& row, float size, bool countTowardsTarget);
    // Loads the template "EnemyPrefab/My/Examples/<name>" (or its shipped place
    // under "Prefabs/"), else the one named "0"; null (logged) when neither exists.
    engine::GameObject* getfishmodel(const std::string& name);
    // Every spawned creature still under the wave manager.
    std::vector<engine::Transform*> GetAllEnemy() const;
    void DisableAnimals();
    void NotRenderScene();
    void DoRenderScene();
    void ChangeWeather(int weatherId);
    // The callback every spawned creature calls when its attack lands.
    const std::function<void()>& AttackCallback();
    // What the attack callback does.
    void OnCreatureAttack();
    // The attack callback's work: ends the stage as lost, once.
    static void KillPlayer();

    // The source of the spawn draws; the world's own seeded source unless a test sets one.
    void SetRandomSource(engine::Random* source) { random_ = source; }

    // --- IFishSpawner ---
    engine::Transform* scenesize() override { return scenesize_.get(); }
    void OnDeathEvent(int value) override;
    BirdBase* addfish(int id, float size, bool count) override;

    // --- life cycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<WaveManager>& type);

private:
    // An id drawn until its row fits the stage; -1 (logged) when no row can.
    int DrawEnemyId();
    engine::Random& Rng();
    engine::GameObject* LoadExample(const std::string& name);

    engine::Random* random_ = nullptr;
    std::function<void()> attackCallback_;
    // The scene's own swimming volume, as the scene placed it: the bounds of every stage's band.
    bool haveBounds_ = false;
    glm::vec3 boundsCentre_{0.0f};
    glm::vec3 boundsSize_{0.0f};
};

}  // namespace reef
