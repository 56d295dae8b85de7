#pragma once
// The behaviour of a battle fish: builds its body from its table row, wanders
// inside the stage's swimming volume, speeds up, flees or charges when shot,
// and on death reports the kill and sinks. Species subclasses adjust it.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "src/creatures/IDisableAnimals.h"
#include "src/creatures/IEnemyFlee.h"
#include "src/creatures/IEnemyInfo.h"
#include "src/creatures/IHealthBar.h"
#include "src/creatures/INightVisionMode.h"
#include "src/creatures/IShowBloodUI.h"
#include "src/creatures/IShowEnemyInfo.h"
#include "src/creatures/ShootingBase.h"
#include "src/data/MyEnemyData.h"
#include "src/fishing/FishModel.h"
#include "src/fishing/fish_state.h"

namespace reef {

class IFishSpawner;

class BirdBase : public ShootingBase,
                 public IDisableAnimals,
                 public IShowEnemyInfo,
                 public IEnemyFlee,
                 public IEnemyInfo,
                 public IShowBloodUI,
                 public INightVisionMode {
public:
    static constexpr int kDeadState = 4;
    // Radius of the neighbour query of a direct hit, in world units.
    static constexpr float kNeighbourRadius = 5.0f;
    // A charging fish attacks once this close to the camera.
    static constexpr float kAttackDistance = 3.0f;
    // Seconds a dead fish sinks before it is destroyed.
    static constexpr double kSinkSeconds = 10.0;

    // --- set by the spawner or on the template ---
    float allsize = 1;
    bool ChangePositionInStart = true;
    int _score = 0, _fleeHp = 0, _atkHp = 0, _maxHp = 0, _id = 0;
    float _size = 1;
    int _state = 0;
    float swimspeed = 1;                             // units per second of every movement
    std::string randomRoar, hitedSound, deathSound;  // clip resource paths
    engine::Ref<IHealthBar> bloodUI;
    MyEnemyData data;
    float wanderSpeed = 0;
    float fleeSpeed = 2;
    float flyspeedwithflyanispeed = 1;
    float minLength = 0, maxLength = 0;
    glm::vec3 centerPos{0.0f};
    float PlayerYRotation = 0;
    float angleMovein = 40;
    float angleRange = 0, minflyLength = 0, maxflyLength = 0;
    std::string modelurl = "EnemyPrefab/My/fish/";
    std::string anmmodel = "Animators/Fish";
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::AudioSource> swimaudio, dieaudio;
    engine::Ref<FishModel> model;
    glm::vec3 nextv3{0.0f};
    float atkRatio = 0, fleepRatio = 0;
    std::shared_ptr<CreatureMaterial> mat;
    engine::Ref<engine::GameObject> head;
    bool hasheadtag = false, ishead = false;
    glm::vec3 behit{0.0f};
    bool holdrunmessage = true;
    std::function<void()> attackEvent;
    engine::Ref<engine::Transform> scene;
    engine::Ref<engine::Rigidbody> rig;
    fish_state staten = fish_state::swim;
    float addspeedtime = 0, maxaddspeedtime = 0;
    bool isaddspeed = false;
    float addspeedval = 1;
    engine::Ref<engine::GameObject> lookatobj;

    // --- set-up by the spawner ---
    void SetBirdEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id, float size, float atkRatio,
                          float fleepRatio);
    void SetBird(const MyEnemyData& data, float minLength, float maxLength, const glm::vec3& centerPos,
                 float height, float angleRange, float minflyLength, float maxflyLength,
                 float PlayerYRotation, std::function<void()> attackEvent);

    // --- ShootingBase ---
    int Attacked(int power, engine::Transform* hit, bool hitother) override;

    // --- creature interfaces ---
    void DisableSelf() override {}
    std::string GetInfo() override;
    void EnemyFlee() override;
    int id() const override { return _id; }
    std::string chineseName() const override;
    std::string englishName() const override;
    int currentHP() const override { return _currentHp; }
    int maxHP() const override { return _maxHp; }
    int fleeRatio() const override { return _fleeHp; }
    int attackRatio() const override { return _atkHp; }
    int score() const override { return _score; }
    int money() const override;
    std::string describe() const override;
    bool isbird() const override;
    std::string prefabName() const override;
    AnimalState state() const override { return static_cast<AnimalState>(_state); }
    void OpenUI() override;
    void CloseUI() override;
    std::shared_ptr<CreatureMaterial> normalmat() const override { return _normalmat; }
    std::shared_ptr<CreatureMaterial> nightvisionmat() override;
    engine::GameObject* body() const override { return _body.get(); }
    void TurnToNightVisionMode() override;
    void TurnToNormalMode() override;

    // --- the fish's own operations ---
    virtual void setfish();
    virtual void Init();
    virtual void BaketoSwim();
    virtual void attack();
    virtual void Death();
    virtual void ResetWanderPoint();
    virtual void addspeed(int time, float speed);
    virtual void getaddspeed();
    void atktoplayer() { staten = fish_state::moveToPlayer; }
    void fleeptoplayer() { staten = fish_state::moveOutPlayer; }
    void otherFishBeHit();

    int CurrentHp() const { return _currentHp; }
    void SetCurrentHp(int value);
    float currentflyspeed() const { return _currentflyspeed; }
    void SetCurrentflyspeed(float value);

    // --- life cycle ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<BirdBase>& type);

protected:
    // The per-frame step; species run their own part and then this.
    void FishStep();
    // Moves the fish to a random point near the volume centre (±0.3 of its extents).
    void MoveToStartPoint();
    // A uniform point anywhere in the volume; the fish's own position when there is none.
    glm::vec3 RandomVolumePoint(float extentFactor);
    // The swimming volume from the wave manager, kept in `scene`.
    engine::Transform* Volume();
    engine::Transform* PlayerCamera() const;
    void Steer(const glm::vec3& target, float blend);
    void Trigger(const char* name);
    void ResetAnimTrigger(const char* name);
    void PlaySwimSound();
    void PlayEffect(engine::AudioSource* source);
    // The hit-zone set-up over the children of `root`.
    void setCollider(engine::Transform* root);
    // Spawns a smaller fish of the same species at this fish's position, if a wave manager is there.
    BirdBase* SpawnOffspring(float size);
    void WarnOnce(bool& flag, const std::string& message) const;

    engine::Routine SwimRoutine();
    engine::Routine AttackRoutine();

    int _currentHp = 0;
    float _currentflyspeed = 0;
    std::shared_ptr<CreatureMaterial> _normalmat;
    std::shared_ptr<CreatureMaterial> _nightvisionmat;
    engine::Ref<engine::GameObject> _body;

private:
    const MyEnemyData* Row() const;
    mutable bool warnedNoCamera_ = false;
    mutable bool warnedNoVolume_ = false;
    mutable bool warnedNoRow_ = false;
    bool swimPending_ = false;
};

}  // namespace reef
