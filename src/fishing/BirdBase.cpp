/*
 * Drives one fish from set-up to death. SetBirdEnemyData must run before SetBird, which builds the
 * body, fills the health and starts the swim animation. Each frame FishStep first fades the speed
 * boost, then steers by staten: wander between random points of the spawner's volume, flee the
 * camera or chase it. Hits arrive through Attacked, which lowers health, may switch to flight or
 * attack, and startles neighbours. A chase that gets close ends in a delayed attack that destroys
 * the fish; health at zero ends in Death, which pays out the score and leaves a physics body for a
 * while.
 */
#include "src/fishing/BirdBase.h"

#include <algorithm>
#include <cctype>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/core/ISoundSettings.h"
#include "src/creatures/ShootingBase_getparent.h"
#include "src/data/MyData.h"
#include "src/fishing/FishBattleHooks.h"
#include "src/fishing/FishManager.h"
#include "src/save/GameDefines.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"

namespace reef {

namespace {

// Both blends are the share of the remaining turn made in one frame: 4% while wandering, 5% while
// fleeing or chasing.
constexpr float kSwimBlend = 0.04f;
constexpr float kChaseBlend = 0.05f;
constexpr float kReachedWanderPoint = 0.5f;
constexpr const char* kNightVisionMaterial = "EnemyPrefab/My/aninightvisionmat";

// Piece `index` of a backslash-separated value; empty when there is none.
std::string BackslashPart(const std::string& value, size_t index) {
    // For "a\b\c" index 0 gives "a" and index 1 gives "b"; index 3 runs out of separators and
    // gives an empty string.
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = value.find('\\', start);
        if (start == std::string::npos) {
            return {};
        }
        ++start;
    }
    // For the last piece find returns npos; npos - start is still a huge count, which substr clips
    // to the end.
    return value.substr(start, value.find('\\', start) - start);
}

}  // namespace

// --- set-up ---------------------------------------------------------------

void BirdBase::Awake() {
    // A helper that Steer points at the target, so that the fish itself can turn toward that
    // rotation gradually.
    engine::GameObject* target = world().CreateGameObject("lookatobj", transform());
    lookatobj = target;
}

// Must come before SetBird: setfish scales the body by _size, and Init fills the health from
// _maxHp. allsize is applied here once, so changing it later leaves both as they are. With allsize
// 1.5 and maxHp 25 the health is 37, the fraction being cut.
void BirdBase::SetBirdEnemyData(int score, int fleeHp, int atkHp, int maxHp, int id, float size,
                                float atkRatio_, float fleepRatio_) {
    _score = score;
    _fleeHp = fleeHp;
    _atkHp = atkHp;
    _maxHp = static_cast<int>(allsize * static_cast<float>(maxHp));
    _id = id;
    _size = allsize * size;
    atkRatio = atkRatio_;
    fleepRatio = fleepRatio_;
}

// The order matters: setfish builds the body from data, and Init needs both that body's animator
// and wanderSpeed. The height argument is not used.
void BirdBase::SetBird(const MyEnemyData& row, float minLength_, float maxLength_,
                       const glm::vec3& centerPos_, float /*height*/, float angleRange_, float minflyLength_,
                       float maxflyLength_, float PlayerYRotation_, std::function<void()> attackEvent_) {
    data = row;
    setfish();
    minLength = minLength_;
    maxLength = maxLength_;
    centerPos = centerPos_;
    angleRange = angleRange_;
    minflyLength = minflyLength_;
    maxflyLength = maxflyLength_;
    PlayerYRotation = PlayerYRotation_;
    attackEvent = std::move(attackEvent_);
    wanderSpeed = row.speed;
    Init();
}

void BirdBase::setfish() {
    // The body hangs under modelfather when one is set, otherwise directly under the fish.
    engine::Transform* father = modelfather ? modelfather->transform() : transform();
    FishModel* built = FishManager::Instance()->addfish(data, father, anmmodel);
    if (built != nullptr) {
        model = built;
        modelfather = built->gameObject();
        built->transform()->SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    } else {
        engine::log::Error("{}: the body of creature {} was not made; this fish has no model", path(),
                           data.id);
    }
    // Runs after the body is attached, so the walk also finds the head and body parts that came
    // with it.
    setCollider(transform());
    mat = built != nullptr ? built->mat() : nullptr;
    transform()->SetLocalScale(glm::vec3(_size));
    if (auto* first = gameObject()->GetComponentInChildren<SkinnedBody>(true)) {
        // Remembered so that TurnToNormalMode can put it back and nightvisionmat can take its
        // texture.
        _normalmat = first->sharedMaterial;
        _body = first->gameObject();
    }
}

// Walks all descendants depth first to find the head and the hittable body. An object tagged
// "headtag" is preferred; a bone named "Bone001" serves only as long as no tagged head has been
// met.
void BirdBase::setCollider(engine::Transform* root) {
    // Copied: a head object may be re-parented while the walk runs.
    const std::vector<engine::Transform*> children = root->children();
    for (engine::Transform* child : children) {
        engine::GameObject* go = child->gameObject();
        bool isHead = false;
        if (go->CompareTag("headtag")) {
            hasheadtag = true;
            isHead = true;
        } else if (go->name() == "Bone001" && !hasheadtag) {
            isHead = true;
        }
        ishead = isHead;
        if (go->CompareTag("bodytag")) {
            // A tagged body part takes over from the collider on the fish's root. The
            // destroyRequested test keeps a second body part from asking for the same removal
            // again.
            if (auto* own = gameObject()->GetComponent<engine::Collider>();
                own != nullptr && !own->destroyRequested()) {
                world().Destroy(own);
            }
            go->AddComponent<ShootingBase_getparent>();
            // The new tag replaces "bodytag", so a later walk does not treat this part as a fresh
            // body.
            go->SetTag("Bird");
        }
        if (isHead) {
            // A tagged head takes the place of the current one, which is destroyed unless it
            // carries the tag too.
            if (hasheadtag) {
                engine::GameObject* old = head.get();
                if (old != nullptr && old != go && !old->CompareTag("headtag")) {
                    world().Destroy(old);
                }
                head = go;
            } else if (engine::GameObject* old = head.get(); old != nullptr && old != go) {
                // With just the fallback bone, the head object already assigned is kept and moved
                // onto the bone, so it follows the animation. If none was assigned, nothing
                // happens.
                old->transform()->SetParent(child, false);
                old->transform()->SetLocalPosition(glm::vec3(0.0f));
            }
        }
        setCollider(child);
    }
}

void BirdBase::Init() {
    SetCurrentHp(_maxHp);
    // An inactive object leaves the swim to OnEnable, through swimPending_.
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(SwimRoutine());
    } else {
        swimPending_ = true;
    }
    SetCurrentflyspeed(wanderSpeed);
    _state = 0;
}

void BirdBase::OnEnable() {
    // Set up while still inactive (a spawner that activates last): the swim starts now.
    if (swimPending_) {
        // Cleared first, so disabling and enabling the fish again does not start a second routine.
        swimPending_ = false;
        StartCoroutine(SwimRoutine());
    }
}

engine::Routine BirdBase::SwimRoutine() {
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->SetEnabled(true);
    }
    // A random wait of up to 2 seconds (100 * 0.02), so fish spawned together do not swim in step.
    co_await engine::WaitForSeconds(world().random().Range(0.0f, 100.0f) * 0.02f);
    Trigger("newswim");
}

void BirdBase::Start() {
    // SpawnOffspring turns this off, so that a small fish stays where its parent was.
    if (ChangePositionInStart) {
        MoveToStartPoint();
    }
    ResetWanderPoint();
}

// --- the swimming volume and the camera -------------------------------------

engine::Transform* BirdBase::Volume() {
    IFishSpawner* spawner = FindFishSpawner(world());
    engine::Transform* volume = spawner != nullptr ? spawner->scenesize() : nullptr;
    // Refreshed on every call, and set to null when there is no spawner or no volume.
    scene = volume;
    if (volume == nullptr) {
        WarnOnce(warnedNoVolume_, "没有波次管理器的 scenesize 游动范围，鱼原地游动");
    }
    return volume;
}

engine::Transform* BirdBase::PlayerCamera() const {
    engine::GameObject* camera = world().FindWithTag("MainCamera");
    if (camera == nullptr) {
        WarnOnce(warnedNoCamera_, "场景里没有标签为 MainCamera 的相机，鱼不会冲向或逃离玩家");
        return nullptr;
    }
    return camera->transform();
}

// The factor is a share of the volume's full size. At a scale of 20, 0.5 gives -10 to 10 around
// the centre, the whole width, while 0.3 gives -6 to 6. The volume's rotation plays no part.
// Without a volume the fish's own position comes back.
glm::vec3 BirdBase::RandomVolumePoint(float extentFactor) {
    engine::Transform* volume = Volume();
    if (volume == nullptr) {
        return transform()->position();
    }
    const glm::vec3 centre = volume->position();
    const glm::vec3 extents = volume->lossyScale() * extentFactor;
    engine::Random& random = world().random();
    // Drawn in separate statements to fix the order x, y, z; C++ leaves the order of function
    // arguments open, which could change the outcome for a given random seed.
    const float x = random.Range(-extents.x, extents.x);
    const float y = random.Range(-extents.y, extents.y);
    const float z = random.Range(-extents.z, extents.z);
    return centre + glm::vec3(x, y, z);
}

void BirdBase::MoveToStartPoint() {
    transform()->SetPosition(RandomVolumePoint(0.3f));
}

void BirdBase::ResetWanderPoint() {
    nextv3 = RandomVolumePoint(0.5f);
}

// The flag belongs to the kind of message, so each kind is logged once per fish even when its
// cause recurs every frame.
void BirdBase::WarnOnce(bool& flag, const std::string& message) const {
    if (!flag) {
        flag = true;
        engine::log::Warning("{}: {}", path(), message);
    }
}

// --- per frame ----------------------------------------------------------------

void BirdBase::Update() {
    FishStep();
}

void BirdBase::FishStep() {
    // Comes before the steering, so that Steer moves with this frame's boosted speed.
    getaddspeed();
    switch (staten) {
        case fish_state::swim:
            Steer(nextv3, kSwimBlend);
            // Half a unit is near enough. The fish moves along its own heading and may circle a
            // point without ever hitting it exactly.
            if (glm::distance(transform()->position(), nextv3) < kReachedWanderPoint) {
                ResetWanderPoint();
            }
            break;
        case fish_state::moveOutPlayer: {
            if (engine::Transform* volume = Volume()) {
                // With the volume centred at z 10 and 40 deep, the far edge lies at 30. Past it
                // the fish goes back to wandering, though this frame still steers it away from the
                // camera.
                const float farEdge = volume->position().z + 0.5f * volume->lossyScale().z;
                if (transform()->position().z > farEdge) {
                    staten = fish_state::swim;
                    ResetWanderPoint();
                }
            }
            if (engine::Transform* camera = PlayerCamera()) {
                const glm::vec3 here = transform()->position();
                // The target is the camera's position mirrored through the fish, so it heads
                // straight away from the camera.
                Steer(here + (here - camera->position()), kChaseBlend);
            }
            break;
        }
        case fish_state::moveToPlayer:
            PlaySwimSound();
            if (engine::Transform* camera = PlayerCamera()) {
                Steer(camera->position(), kChaseBlend);
                // Holds on every frame spent within range; attack itself makes sure that it acts
                // once.
                if (glm::distance(transform()->position(), camera->position()) < kAttackDistance) {
                    attack();
                }
            }
            Trigger("hited");
            // Restarted each frame, so the boost hardly fades during a chase and speed stays close
            // to seven times wanderSpeed.
            addspeed(2, 7);
            break;
        default:
            break;
    }
}

void BirdBase::Steer(const glm::vec3& target, float blend) {
    engine::Transform* self = transform();
    if (engine::GameObject* pointer = lookatobj.get()) {
        pointer->transform()->LookAt(target);
        // The blend is per frame, not per second: turning is frame-rate bound, as tuned.
        self->SetRotation(glm::slerp(self->rotation(), pointer->transform()->rotation(), blend));
    }
    const float step = swimspeed * static_cast<float>(time().deltaTime);
    // Moves along the current heading rather than straight at the target, which gives curved
    // paths.
    self->SetPosition(self->position() + self->forward() * step);
}

// --- speed boost ------------------------------------------------------------------

void BirdBase::addspeed(int time_, float speed) {
    addspeedval = speed;
    addspeedtime = static_cast<float>(time_);
    maxaddspeedtime = static_cast<float>(time_);
    isaddspeed = true;
}

void BirdBase::getaddspeed() {
    if (!isaddspeed) {
        return;
    }
    addspeedtime -= static_cast<float>(time().deltaTime);
    if (addspeedtime > 0) {
        // Fades in a straight line from the full factor down to 1. After addspeed(3, 7), with 1.5
        // s left, the factor is 6 * 1.5 / 3 + 1 = 4. The branch needs time left, so a boost of 0
        // seconds never reaches the division.
        swimspeed = wanderSpeed * ((addspeedval - 1) * addspeedtime / maxaddspeedtime + 1);
    } else {
        isaddspeed = false;
        swimspeed = 1;
        BaketoSwim();
    }
}

void BirdBase::BaketoSwim() {
    Trigger("backtofly");
}

// --- being hit -------------------------------------------------------------------

int BirdBase::Attacked(int power, engine::Transform* hit, bool hitother) {
    // Stored before Death can run, because Death pushes the body at this point.
    behit = hit != nullptr ? hit->position() : transform()->position();
    if (_state == kDeadState) {
        return 0;
    }
    addspeed(3, 7);
    ResetAnimTrigger("backtofly");
    Trigger("hited");
    if (engine::ParticleSystem* effect = particle.get()) {
        effect->Play();
    }
    PlaySwimSound();
    // A negative power would heal, and _currentHp minus one would overflow.
    SetCurrentHp(std::max(0, _currentHp - std::max(0, power)));
    if (_currentHp == 0) {
        Death();
    } else {
        // The remaining health in percent, so 30 of 120 gives 25. The smaller ratio is tested
        // first, because health under it is under the larger one too. With atkRatio 50 and
        // fleepRatio 30, 25% flees and 40% attacks; with 20 and 60, 15% attacks and 40% flees. An
        // attack also needs hitother, and without it the fish does neither.
        const float p = static_cast<float>(_currentHp) / static_cast<float>(_maxHp) * 100.0f;
        if (atkRatio > fleepRatio) {
            if (p <= fleepRatio) {
                fleeptoplayer();
            } else if (p <= atkRatio && hitother) {
                atktoplayer();
            }
        } else {
            if (p <= atkRatio) {
                if (hitother) {
                    atktoplayer();
                }
            } else if (p <= fleepRatio) {
                fleeptoplayer();
            }
        }
        ResetWanderPoint();
    }
    SetCurrentflyspeed(fleeSpeed);
    // Also reached when the hit was deadly, so a kill startles the neighbours as well.
    if (hitother) {
        // An unknown layer name yields -1: every collider in reach is seen.
        const int mask = engine::LayerMask::NameToLayer("layername");
        auto neighbours =
            world().Service<engine::Physics>().OverlapSphere(transform()->position(), kNeighbourRadius, mask);
        // Collected as handles before any fish reacts, so one destroyed in the meantime reads as
        // null and is passed over.
        std::vector<engine::Ref<BirdBase>> fish;
        for (engine::Collider* collider : neighbours) {
            if (auto* other = collider->gameObject()->GetComponent<BirdBase>()) {
                fish.emplace_back(other);
            }
        }
        for (const auto& other : fish) {
            if (BirdBase* alive = other.get()) {
                alive->otherFishBeHit();
            }
        }
    }
    return ShootingBase::Attacked(power, hit, hitother);
}

// The fright without the wound: speed, animation, sound and a new wander point, but no loss of
// health and no change of staten.
void BirdBase::otherFishBeHit() {
    addspeed(3, 7);
    ResetAnimTrigger("backtofly");
    Trigger("hited");
    PlaySwimSound();
    ResetWanderPoint();
}

void BirdBase::EnemyFlee() {
    if (_state == kDeadState) {
        return;
    }
    BaketoSwim();
    ResetWanderPoint();
    // Affects the animation alone. staten is untouched, so the new wander point guides the fish
    // only if it is swimming.
    SetCurrentflyspeed(fleeSpeed);
}

// --- attacking the player and dying ---------------------------------------------------

void BirdBase::attack() {
    // holdrunmessage works as a one-time permit. FishStep calls this each frame within range, and
    // clearing the flag at once keeps the later calls from starting more routines.
    if (!holdrunmessage) {
        return;
    }
    holdrunmessage = false;
    if (IFishGame* game = FindFishGame(world())) {
        game->cancelruntoattack();
    }
    StartCoroutine(AttackRoutine());
}

engine::Routine BirdBase::AttackRoutine() {
    if (IFishGame* game = FindFishGame(world())) {
        game->attack(transform(), 0.2f);
    }
    co_await engine::WaitForSeconds(0.2);
    // Copied first: destroying the fish ends this routine at its next wait, not here.
    std::function<void()> landed = attackEvent;
    world().Destroy(gameObject());
    // Uses the local copy, since attackEvent belongs to the fish that was just marked for
    // destruction.
    if (landed) {
        landed();
    }
}

void BirdBase::Death() {
    if (_state == kDeadState) {
        return;
    }
    // Set before anything else, so further hits return 0 from Attacked and a second Death does
    // nothing.
    _state = kDeadState;
    // FishStep has no case for this state, so steering stops and the body is left to physics.
    staten = fish_state::die;

    SaveData2::Instance().addIllustrated(_id);
    if (IFishBowlKills* bowl = FindFishBowl(world())) {
        bowl->getfish(_id);
    }
    // Scaled by size and cut to a whole number: money 25 at allsize 1.5 pays 37. The game and the
    // spawner get the same figure.
    const int value = static_cast<int>(allsize * static_cast<float>(data.money));
    if (IFishGame* game = FindFishGame(world())) {
        game->AddNowScore(value);
    }
    if (IFishSpawner* spawner = FindFishSpawner(world())) {
        spawner->OnDeathEvent(value);
    }

    if (engine::AudioSource* source = dieaudio.get(); source != nullptr && !source->isPlaying()) {
        PlayEffect(source);
    }
    // Independent of dieaudio, so both sounds can play. The source on the fish itself is stopped
    // first and given the new clip.
    if (!deathSound.empty()) {
        if (auto* own = gameObject()->GetComponent<engine::AudioSource>()) {
            own->Stop();
            own->SetClipPath(deathSound);
            PlayEffect(own);
        }
    }

    if (transform()->childCount() > 0) {
        world().Destroy(transform()->GetChild(0)->gameObject());
    }
    auto* body = gameObject()->AddComponent<engine::Rigidbody>();
    rig = body;
    if (engine::Transform* camera = PlayerCamera()) {
        // The negative factor turns the direction to the camera around, so the push is away from
        // the player. It grows with distance: 4 units away gives a strength of 12.
        const glm::vec3 push = (camera->position() - transform()->position()) * -3.0f;
        body->AddForceAtPosition(push, behit + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    if (engine::GameObject* headObject = head.get()) {
        if (auto* sphere = headObject->GetComponent<engine::SphereCollider>()) {
            world().Destroy(sphere);
        }
    }
    // The root stays for kSinkSeconds, so the push can be seen before everything is removed.
    world().Destroy(gameObject(), kSinkSeconds);
}

BirdBase* BirdBase::SpawnOffspring(float size) {
    IFishSpawner* spawner = FindFishSpawner(world());
    if (spawner == nullptr) {
        engine::log::Warning("{}: no wave manager; the small fish of creature {} cannot be spawned", path(),
                             _id);
        return nullptr;
    }
    BirdBase* child = spawner->addfish(_id, size, false);
    if (child != nullptr) {
        // Keeps the child's Start from moving it to a random point, which would undo the position
        // set next.
        child->ChangePositionInStart = false;
        child->transform()->SetPosition(transform()->position());
    }
    return child;
}

// --- properties and the animator --------------------------------------------------------

void BirdBase::SetCurrentHp(int value) {
    _currentHp = value;
    if (IHealthBar* bar = bloodUI.get()) {
        // The bar takes a share from 0 to 1; a _maxHp of 0 shows as empty instead of dividing by
        // zero.
        bar->SetBlood(_maxHp > 0 ? static_cast<float>(value) / static_cast<float>(_maxHp) : 0.0f);
    }
}

// Sets the pace of the animation, not of the movement, which Steer takes from swimspeed.
void BirdBase::SetCurrentflyspeed(float value) {
    _currentflyspeed = value;
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->SetFloat("flyspeed", flyspeedwithflyanispeed * value);
    }
}

// Does nothing while there is no body or no animator, so callers need not check.
void BirdBase::Trigger(const char* name) {
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->SetTrigger(name);
    }
}

void BirdBase::ResetAnimTrigger(const char* name) {
    if (FishModel* built = model.get(); built != nullptr && built->anm) {
        built->anm->ResetTrigger(name);
    }
}

void BirdBase::PlaySwimSound() {
    // A sound still playing is left alone; without this the chase would restart it every frame.
    if (engine::AudioSource* source = swimaudio.get(); source != nullptr && !source->isPlaying()) {
        PlayEffect(source);
    }
}

void BirdBase::PlayEffect(engine::AudioSource* source) {
    // A creature's sounds are effects: the player's effect volume and mute reach them too.
    const ISoundSettings& sound = CurrentSoundSettings();
    if (sound.MuteEffect()) {
        return;
    }
    // Read at the moment of playing, so a changed setting is picked up by the next sound.
    source->SetVolume(sound.EffectVolume());
    source->Play();
}

// --- interfaces -------------------------------------------------------------------------

const MyEnemyData* BirdBase::Row() const {
    const MyEnemyData* row = MyData::GetEnemyDataByID(_id);
    if (row == nullptr) {
        if (!warnedNoRow_) {
            warnedNoRow_ = true;
            engine::log::Error("{}: the creature table has no creature with id {}", path(), _id);
        }
    }
    return row;
}

std::string BirdBase::chineseName() const {
    const MyEnemyData* row = Row();
    return row != nullptr ? row->chineseName : std::string();
}
std::string BirdBase::englishName() const {
    const MyEnemyData* row = Row();
    return row != nullptr ? row->englishName : std::string();
}
int BirdBase::money() const {
    const MyEnemyData* row = Row();
    return row != nullptr ? row->money : 0;
}
std::string BirdBase::describe() const {
    const MyEnemyData* row = Row();
    return row != nullptr ? row->describe : std::string();
}
bool BirdBase::isbird() const {
    const MyEnemyData* row = Row();
    return row != nullptr && row->bird;
}
std::string BirdBase::prefabName() const {
    const MyEnemyData* row = Row();
    return row != nullptr ? row->name : std::string();
}

std::string BirdBase::GetInfo() {
    std::string name;
    const int language = SaveData::Instance().language;
    if (language == kLanguageEnglish) {
        name = data.englishName;
        // The lambda takes an unsigned char because toupper is undefined for negative values,
        // which a plain char may hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    } else if (language == kLanguageChinese) {
        // Takes the second backslash-separated piece of the name, or nothing if there is no
        // separator. In any language other than these two the name line stays empty.
        name = BackslashPart(data.name, 1);
    }
    return fmt::format("{}\n{}\n{}", name, allsize * static_cast<float>(data.money), data.attackRatio);
}

void BirdBase::OpenUI() {
    if (IHealthBar* bar = bloodUI.get()) {
        bar->Open();
    }
}

void BirdBase::CloseUI() {
    if (IHealthBar* bar = bloodUI.get()) {
        bar->Close();
    }
}

// Built on first use and kept, so the file is looked up once per fish.
std::shared_ptr<CreatureMaterial> BirdBase::nightvisionmat() {
    if (_nightvisionmat) {
        return _nightvisionmat;
    }
    // Locate and LoadJson are called on the concrete Resources class, so another kind of provider
    // falls through to the default material.
    auto* resources = dynamic_cast<engine::Resources*>(world().resources());
    if (resources != nullptr && !resources->Locate(kNightVisionMaterial).empty()) {
        if (auto document = resources->LoadJson(kNightVisionMaterial)) {
            _nightvisionmat = CreatureMaterial::FromJson(*document, kNightVisionMaterial);
        }
    }
    // Covers a missing file as well as one that gave no material, so the caller gets a usable
    // pointer in either case.
    if (!_nightvisionmat) {
        engine::log::Warning("{}: night-vision material {} not found; using the default one", path(),
                             kNightVisionMaterial);
        _nightvisionmat = std::make_shared<CreatureMaterial>();
        _nightvisionmat->shader = "nightvision";
    }
    if (_normalmat) {
        // Our body material names its texture "_Albedo"; "_MainTex" is what other shaders call it.
        std::string texture = _normalmat->GetTexture("_MainTex");
        if (texture.empty()) {
            texture = _normalmat->GetTexture("_Albedo");
        }
        // Gives the night material this fish's own texture. It happens only when the material is
        // first built.
        _nightvisionmat->SetTexture("_Albedo", texture);
    }
    return _nightvisionmat;
}

void BirdBase::TurnToNightVisionMode() {
    // Every part of the body takes the look, so no fin stays dark in the green.
    const std::shared_ptr<CreatureMaterial> night = nightvisionmat();
    for (SkinnedBody* skin : gameObject()->GetComponentsInChildren<SkinnedBody>(true)) {
        skin->SetMaterial(night);
    }
}

void BirdBase::TurnToNormalMode() {
    for (SkinnedBody* skin : gameObject()->GetComponentsInChildren<SkinnedBody>(true)) {
        // All parts receive the one material that setfish took from the first skinned part.
        skin->SetMaterial(_normalmat);
    }
}

// Covers the values set from data; running state such as staten and _currentHp is not listed.
void BirdBase::Reflect(engine::TypeBuilder<BirdBase>& type) {
    type.Base<ShootingBase>()
        .Field("allsize", &BirdBase::allsize)
        .Field("ChangePositionInStart", &BirdBase::ChangePositionInStart)
        .Field("swimspeed", &BirdBase::swimspeed)
        .Field("randomRoar", &BirdBase::randomRoar)
        .Field("hitedSound", &BirdBase::hitedSound)
        .Field("deathSound", &BirdBase::deathSound)
        .Field("bloodUI", &BirdBase::bloodUI)
        .Field("fleeSpeed", &BirdBase::fleeSpeed)
        .Field("flyspeedwithflyanispeed", &BirdBase::flyspeedwithflyanispeed)
        .Field("angleMovein", &BirdBase::angleMovein)
        .Field("modelurl", &BirdBase::modelurl)
        .Field("anmmodel", &BirdBase::anmmodel)
        .Field("particle", &BirdBase::particle)
        .Field("swimaudio", &BirdBase::swimaudio)
        .Field("dieaudio", &BirdBase::dieaudio)
        .Field("head", &BirdBase::head)
        .Field("holdrunmessage", &BirdBase::holdrunmessage);
}

}  // namespace reef
