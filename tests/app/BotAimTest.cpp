// The bot against a small synthetic battle: the real aim camera turning a
// camera rig from pointer input, a stand-in gun that fires on release once
// raised, and "Bird" targets with colliders. The bot only presses, moves and
// releases through the headless driver.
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

// Raises while the finger is held (aimSeconds to full), fires on a release
// after a full raise above the no-fire strip, along the camera's centre ray.
class FakeGun : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    float aimSeconds = 0.3f;
    float progress = -1;  // negative while lowered
    int shots = 0;
    int hits = 0;
    int misses = 0;
    int stripLifts = 0;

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
        if (world().Service<engine::Physics>().Raycast(AimRay(), hit, 1000.0f) && hit.collider &&
            hit.collider->gameObject()->CompareTag("Bird")) {
            ++hits;
            hit.collider->gameObject()->SetActive(false);  // one shot kills
        } else {
            ++misses;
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
            out.push_back({keys.at(go), go->transform()->position()});
        }
        return out;
    }
    bool HitsCreature(const engine::Ray& ray) const override {
        engine::RaycastHit hit;
        return world_.Service<engine::Physics>().Raycast(ray, hit, 1000.0f) && hit.collider &&
               hit.collider->gameObject()->CompareTag("Bird");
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
};

// One battle: a stand with the aim camera, the gun and the targets.
struct SyntheticBattle {
    explicit SyntheticBattle(const std::vector<Target>& targets, float recoverTime = 5) {
        Build(targets, recoverTime);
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
            engine::GameObject* fish = world.CreateGameObject("fish");
            fish->SetTag("Bird");
            float yaw = glm::radians(t.yaw);
            float pitch = glm::radians(t.pitch);
            const float distance = 12;
            fish->transform()->SetPosition(
                glm::vec3(0, 2, 0) + distance * glm::vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                                          std::cos(yaw) * std::cos(pitch)));
            fish->AddComponent<engine::SphereCollider>()->SetRadius(0.6f);
            if (t.circles) {
                fish->AddComponent<Circler>();
            }
            view->keys[fish] = key++;
        }
    }

    // Runs until every reachable target is down or the frames are used up; returns frames run.
    int Play(int maxFrames, int stopAtHits) {
        AutoplayBot bot(driver);
        int frames = 0;
        while (frames < maxFrames && gun->hits < stopAtHits) {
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
    };
    const Case cases[] = {
        {"ahead", {{0, 0}}, 5},
        {"spread around the view", {{20, 5}, {-30, -8}, {38, 12}, {-12, 15}, {6, -14}}, 5},
        {"sluggish smoothing", {{30, 0}, {-30, 10}}, 1},
        {"snappy smoothing", {{30, 0}, {-30, -10}}, 50},
        {"swimming sideways", {{10, 3, true}, {-25, -5, true}}, 5},
    };
    for (const Case& c : cases) {
        SyntheticBattle b(c.targets, c.recoverTime);
        int targetCount = static_cast<int>(c.targets.size());
        int frames = b.Play(50 * 60, targetCount);
        EXPECT_EQ(b.gun->hits, targetCount) << c.what;
        EXPECT_EQ(b.gun->misses, 0) << c.what;
        EXPECT_LT(frames, 50 * 10 * targetCount) << c.what << ": too slow";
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

}  // namespace
}  // namespace reef::autoplay
