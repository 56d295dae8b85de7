// The bot against a small synthetic battle: the real aim camera turning a
// camera rig from pointer input, a stand-in gun that fires on release once
// raised, and creatures made of a body sphere and, for some, a head and a
// shell that takes no damage. The bot only presses, moves and releases
// through the headless driver.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "app/autoplay/AutoplayBot.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Camera.h"
#include "src/shooting/CameraControl.h"

namespace reef::autoplay {
namespace {

constexpr double kStep = 1.0 / 50.0;

// A synthetic creature: hit points, and its parts (the child colliders) with
// the damage a hit there does. `immune` takes nothing whatever the parts say,
// as a creature whose shots never tell would.
class SynthFish : public engine::Component {
public:
    int hp = 1;
    bool charging = false;
    bool immune = false;
    std::map<const engine::Collider*, float> damage;
    std::vector<engine::Collider*> parts;
};

SynthFish* FishOf(engine::Collider* c) {
    engine::Transform* parent = c != nullptr ? c->transform()->parent() : nullptr;
    return parent != nullptr ? parent->gameObject()->GetComponent<SynthFish>() : nullptr;
}

// Raises while the finger is held (aimSeconds to full), fires on a release
// after a full raise above the no-fire strip, along the camera's centre ray.
class FakeGun : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    float aimSeconds = 0.3f;
    float progress = -1;  // negative while lowered
    int shots = 0;
    int hits = 0;      // struck a part that takes damage
    int hurtless = 0;  // struck a creature and took nothing off it
    int misses = 0;
    int stripLifts = 0;
    std::vector<SynthFish*> killed;

    engine::Ray AimRay() const {
        glm::ivec2 px = camera->targetPixels();
        return camera->ScreenPointToRay({static_cast<float>(px.x / 2), static_cast<float>(px.y / 2)});
    }

    void Update() override {
        const engine::Input& in = world().input();
        if (in.GetMouseButtonUp(0)) {
            if (progress >= 1) {
                if (in.mousePosition().y < 250) {
                    ++stripLifts;
                } else {
                    Fire();
                }
            }
            progress = -1;
            return;
        }
        if (in.GetMouseButton(0)) {
            progress = std::max(progress, 0.0f) + static_cast<float>(time().deltaTime) / aimSeconds;
        }
    }

private:
    void Fire() {
        ++shots;
        engine::RaycastHit hit;
        SynthFish* fish = nullptr;
        if (world().Service<engine::Physics>().Raycast(AimRay(), hit, 1000.0f)) {
            fish = FishOf(hit.collider.get());
        }
        if (fish == nullptr) {
            ++misses;
            return;
        }
        const int dealt = fish->immune ? 0 : static_cast<int>(fish->damage.at(hit.collider.get()));
        if (dealt == 0) {
            ++hurtless;
            return;
        }
        ++hits;
        fish->hp -= dealt;
        if (fish->hp <= 0) {
            killed.push_back(fish);
            fish->gameObject()->SetActive(false);
        }
    }
};

// Swims sideways around the stand at a steady angular speed.
class Circler : public engine::Component {
public:
    float degreesPerSecond = 4;
    void Update() override {
        glm::vec3 p = transform()->position();
        float a = glm::radians(degreesPerSecond * static_cast<float>(time().deltaTime));
        transform()->SetPosition(
            {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)});
    }
};

class SyntheticView final : public IBattleView {
public:
    SyntheticView(engine::World& w, FakeGun& gun, CameraControl& aim) : world_(w), gun_(gun), aim_(aim) {}
    bool CanPlay() const override { return true; }
    bool InBulletTime() const override { return false; }
    std::optional<AimView> Aim() const override {
        AimView v;
        v.ray = gun_.AimRay();
        v.aimProgress = gun_.progress;
        v.aimFinished = gun_.progress >= 1;
        return v;
    }
    TurnModel Turn() const override {
        return {aim_.rotSpeedScalar, aim_.recoverTime, {aim_.currentXSpeed, aim_.currentYSpeed}};
    }
    std::vector<CreatureView> Creatures() const override {
        std::vector<CreatureView> out;
        for (engine::GameObject* go : world_.FindGameObjectsWithTag("Bird")) {
            auto* fish = go->GetComponent<SynthFish>();
            CreatureView c;
            c.key = keys.at(go);
            c.aimPoint = go->transform()->position();
            for (engine::Collider* part : fish->parts) {
                const float damage = fish->damage.at(part);
                c.parts.push_back({part->bounds().center(), part->bounds().extents().x, damage, damage > 1});
            }
            c.hp = fish->hp;
            c.charging = fish->charging;
            out.push_back(c);
        }
        return out;
    }
    RayProbe Probe(const engine::Ray& ray) const override {
        engine::RaycastHit hit;
        RayProbe probe;
        if (!world_.Service<engine::Physics>().Raycast(ray, hit, 1000.0f)) {
            return probe;
        }
        if (SynthFish* fish = FishOf(hit.collider.get())) {
            probe.creature = keys.at(fish->gameObject());
            const auto at = std::find(fish->parts.begin(), fish->parts.end(), hit.collider.get());
            probe.part = static_cast<int>(at - fish->parts.begin());
            probe.damage = fish->damage.at(hit.collider.get());
        }
        return probe;
    }
    glm::vec2 ScreenSize() const override {
        return {static_cast<float>(world_.screen().width), static_cast<float>(world_.screen().height)};
    }
    std::map<const engine::GameObject*, uint64_t> keys;

private:
    engine::World& world_;
    FakeGun& gun_;
    CameraControl& aim_;
};

struct Target {
    float yaw;    // degrees right of the stand's forward
    float pitch;  // degrees up
    bool circles = false;
    int hp = 1;
    // The body takes no damage; a head to one side takes double.
    bool shelled = false;
    bool charging = false;
    bool immune = false;
};

// One battle: a stand with the aim camera, the gun and the targets.
struct SyntheticBattle {
    explicit SyntheticBattle(const std::vector<Target>& targets, float recoverTime = 5) {
        Build(targets, recoverTime);
    }
    engine::Collider* AddPart(SynthFish* fish, const char* name, glm::vec3 offset, float radius,
                              float damage) {
        engine::GameObject* part = world.CreateGameObject(name, fish->transform());
        part->transform()->SetLocalPosition(offset);
        auto* sphere = part->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        fish->parts.push_back(sphere);
        fish->damage[sphere] = damage;
        return sphere;
    }
    void Build(const std::vector<Target>& targets, float recoverTime = 5) {
        engine::GameObject* player = world.CreateGameObject("Player");
        player->transform()->SetPosition({0, 2, 0});
        engine::GameObject* arms = world.CreateGameObject("Arms", player->transform());
        engine::GameObject* camObj = world.CreateGameObject("GunCamera", arms->transform());
        camObj->SetTag("MainCamera");
        auto* camera = camObj->AddComponent<engine::Camera>();
        camera->fieldOfView = 40;
        aim = player->AddComponent<CameraControl>();
        aim->arms = arms;
        aim->recoverTime = recoverTime;
        gun = player->AddComponent<FakeGun>();
        gun->camera = camera;
        view = std::make_unique<SyntheticView>(world, *gun, *aim);
        uint64_t key = 1;
        for (const Target& t : targets) {
            engine::GameObject* go = world.CreateGameObject("fish");
            go->SetTag("Bird");
            float yaw = glm::radians(t.yaw);
            float pitch = glm::radians(t.pitch);
            const float distance = 12;
            const glm::vec3 towards(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                    std::cos(yaw) * std::cos(pitch));
            go->transform()->SetPosition(glm::vec3(0, 2, 0) + distance * towards);
            auto* fish = go->AddComponent<SynthFish>();
            fish->hp = t.hp;
            fish->charging = t.charging;
            fish->immune = t.immune;
            AddPart(fish, "body", glm::vec3(0.0f), 0.6f, t.shelled ? 0.0f : 1.0f);
            if (t.shelled) {
                // Beside the shell as seen from the stand, so a shot can reach it.
                const glm::vec3 side = glm::normalize(glm::cross(towards, glm::vec3(0, 1, 0)));
                AddPart(fish, "head", side * 0.85f, 0.25f, 2.0f);
            }
            if (t.circles) {
                go->AddComponent<Circler>();
            }
            view->keys[go] = key++;
        }
    }

    // Runs until `stopAtKills` creatures are down or the frames are used up; returns frames run.
    int Play(int maxFrames, int stopAtKills) {
        AutoplayBot bot(driver);
        int frames = 0;
        while (frames < maxFrames && static_cast<int>(gun->killed.size()) < stopAtKills) {
            driver.RunFrames(1);
            ++frames;
            bot.Think(*view, kStep, world.time().unscaledTime);
        }
        stats = bot.stats();
        return frames;
    }

    engine::World world;
    engine::HeadlessDriver driver{world};
    CameraControl* aim = nullptr;
    FakeGun* gun = nullptr;
    std::unique_ptr<SyntheticView> view;
    BotStats stats;
};

TEST(BotAim, ShootsEveryTargetInReachWithoutWastingABullet) {
    struct Case {
        const char* what;
        std::vector<Target> targets;
        float recoverTime;
        // Seconds a target may take: a sluggish view settles slowly before the aim holds.
        int secondsPerTarget = 10;
    };
    const Case cases[] = {
        {"ahead", {{0, 0}}, 5},
        {"spread around the view", {{20, 5}, {-30, -8}, {38, 12}, {-12, 15}, {6, -14}}, 5},
        {"sluggish smoothing", {{30, 0}, {-30, 10}}, 1, 12},
        {"snappy smoothing", {{30, 0}, {-30, -10}}, 50},
        {"swimming sideways", {{10, 3, true}, {-25, -5, true}}, 5},
    };
    for (const Case& c : cases) {
        SyntheticBattle b(c.targets, c.recoverTime);
        int targetCount = static_cast<int>(c.targets.size());
        int frames = b.Play(50 * 60, targetCount);
        EXPECT_EQ(b.gun->hits, targetCount) << c.what;
        EXPECT_EQ(b.gun->misses + b.gun->hurtless, 0) << c.what;
        EXPECT_LT(frames, 50 * c.secondsPerTarget * targetCount) << c.what << ": too slow";
    }
}

TEST(BotAim, GivesUpOnATargetPastTheTurningLimitAndTakesTheNextOne) {
    // 52 degrees to the right is beyond the aim camera's 45-degree yaw limit
    // (plus the fish's own width), and it is the one closer to the first view.
    SyntheticBattle b({{52, 0}, {-42, 6}});
    b.Play(50 * 30, 1);
    EXPECT_EQ(b.gun->hits, 1);
    EXPECT_EQ(b.gun->misses, 0);
    EXPECT_GE(b.stats.aborts + b.stats.earlyReleases, 1);
}

TEST(BotAim, TheNoFireStripIsEnteredOnlyToLiftWithoutFiring) {
    // Far apart and past the yaw limit: the bot has to let go off target.
    SyntheticBattle b({{80, 0}, {25, 10}, {-25, -10}});
    AutoplayBot bot(b.driver);
    int lowFrames = 0;
    for (int frame = 0; frame < 50 * 30 && b.gun->hits < 2; ++frame) {
        b.driver.RunFrames(1);
        bot.Think(*b.view, kStep, b.world.time().unscaledTime);
        if (bot.fingerDown() && bot.pointer().y < 250) {
            ++lowFrames;
        }
    }
    EXPECT_EQ(b.gun->hits, 2);
    EXPECT_EQ(b.gun->misses, 0);
    // Every visit to the strip ends in a lift there, one frame later.
    EXPECT_EQ(lowFrames, bot.stats().aborts);
}

TEST(BotAim, ShootsTheHeadBesideAShellAndNeverTheShell) {
    // Two hit points: one head shot (double damage) kills; the shell in front takes none.
    SyntheticBattle b({{10, 0, false, 2, true}, {-15, 4, false, 2, true}});
    b.Play(50 * 40, 2);
    EXPECT_EQ(b.gun->killed.size(), 2u);
    EXPECT_EQ(b.gun->hurtless, 0) << "a shot went into a shell";
    EXPECT_EQ(b.gun->hits, 2);
    EXPECT_EQ(b.stats.headShots, 2);
}

TEST(BotAim, DropsACreatureItsShotsDoNotHurtAndGoesOn) {
    // The nearer one looks hittable but never loses a point: after two shots that
    // hurt nothing the bot leaves it and kills the other.
    SyntheticBattle b({{0, 0, false, 1, false, false, true}, {30, 5}});
    b.Play(50 * 30, 1);
    ASSERT_EQ(b.gun->killed.size(), 1u);
    EXPECT_EQ(b.gun->hurtless, 2);
    EXPECT_EQ(b.stats.hurtless, 2);
    EXPECT_EQ(b.gun->misses, 0);
}

TEST(BotAim, AChargingCreatureIsShotFirst) {
    // The charger is farther from the first view and worth no more.
    SyntheticBattle b({{2, 0}, {-35, 8, false, 1, false, true}});
    b.Play(50 * 30, 1);
    ASSERT_EQ(b.gun->killed.size(), 1u);
    EXPECT_TRUE(b.gun->killed.front()->charging);
}

}  // namespace
}  // namespace reef::autoplay
