// Night vision: the light, the gun camera's two effects and the creatures'
// materials, switched by hand, by the timed use and undone when a battle ends.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NightVisionEffect.h"
#include "src/creatures/INightVisionMode.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/shooting/CameraNightVisionManager.h"
#include "src/shooting/WeaponScript.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FakeCreatures.h"

namespace reef::test {
namespace {

// A creature that only remembers which material it wears.
class GlowingCreature : public FakeCreature, public INightVisionMode {
public:
    bool night = false;
    // Counts switches in both directions. The night flag alone could not tell a creature that was
    // never touched from one that was switched on and back.
    int switches = 0;
    // The fake has neither materials nor a body, so a test judges the switch by the calls the
    // creature receives.
    std::shared_ptr<CreatureMaterial> normalmat() const override { return nullptr; }
    std::shared_ptr<CreatureMaterial> nightvisionmat() override { return nullptr; }
    engine::GameObject* body() const override { return nullptr; }
    void TurnToNightVisionMode() override {
        night = true;
        ++switches;
    }
    void TurnToNormalMode() override {
        night = false;
        ++switches;
    }
};

// The light and the two creatures hang under the WaveManager object, while the manager sits on the
// scene camera. A weapon is added by the tests that need one, since its absence changes what night
// vision does.
class NightVisionTest : public testing::Test {
protected:
    void SetUp() override {
        engine::log::SetPrinting(false);
        // The live weapon is a static reference that outlasts a test, so it is cleared before and
        // after each one to keep tests independent.
        WeaponScript::Instance.reset();
        driver = std::make_unique<engine::HeadlessDriver>(world);

        engine::GameObject* waves = world.CreateGameObject("WaveManager");
        wave = waves->AddComponent<WaveManager>();
        light = world.CreateGameObject("MainLight", waves->transform())->AddComponent<engine::Light>();
        light->intensity = CameraNightVisionManager::kNormalLightIntensity;
        wave->mainLight = light;
        // Two creatures, so that a switch reaching just the first one it finds would be noticed.
        for (int i = 0; i < 2; ++i) {
            creatures[i] =
                world.CreateGameObject("Fish", waves->transform())->AddComponent<GlowingCreature>();
        }

        sceneCamera = world.CreateGameObject("SceneCamera");
        sceneCamera->AddComponent<engine::Camera>();
        manager = sceneCamera->AddComponent<CameraNightVisionManager>();
    }
    void TearDown() override {
        WeaponScript::Instance.reset();
        engine::log::SetPrinting(true);
    }

    // A weapon as the game makes it: under the scene camera, its gun camera a
    // child. Kept inactive so it needs nothing else of a battle.
    WeaponScript* AddWeapon(engine::Transform* parent) {
        engine::GameObject* gun = world.CreateGameObject("Gun", parent);
        // Set before the component is added, so that WeaponScript is never enabled and does not
        // begin its battle setup.
        gun->SetActive(false);
        auto* weapon = gun->AddComponent<WeaponScript>();
        weapon->gunCamera =
            world.CreateGameObject("GunCamera", gun->transform())->AddComponent<engine::Camera>();
        return weapon;
    }
    static std::vector<engine::NightVisionEffect*> Effects(WeaponScript* weapon) {
        // The order of this list matters to the tests: the television effect is expected first and
        // the white balance second.
        return weapon->gunCamera->gameObject()->GetComponents<engine::NightVisionEffect>();
    }
    static int Enabled(const std::vector<engine::NightVisionEffect*>& effects) {
        int n = 0;
        for (auto* e : effects) {
            n += e->enabled() ? 1 : 0;
        }
        return n;
    }
    bool CreaturesAtNight() const { return creatures[0]->night && creatures[1]->night; }
    // Not the opposite of CreaturesAtNight: with one creature switched and the other not, both
    // functions return false.
    bool CreaturesNormal() const { return !creatures[0]->night && !creatures[1]->night; }
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }

    // Declared before the driver, which was built on it. Members are destroyed in reverse order,
    // so the driver goes first and never outlives its world.
    engine::World world;
    std::unique_ptr<engine::HeadlessDriver> driver;
    WaveManager* wave = nullptr;
    engine::Light* light = nullptr;
    GlowingCreature* creatures[2] = {nullptr, nullptr};
    engine::GameObject* sceneCamera = nullptr;
    CameraNightVisionManager* manager = nullptr;
};

TEST_F(NightVisionTest, SwitchesLightEffectsAndCreaturesBothWays) {
    WeaponScript* weapon = AddWeapon(sceneCamera->transform());
    EXPECT_EQ(CameraNightVisionManager::Instance(), manager);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::normal);

    manager->TurnToNightMode();
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::night);
    // Fetched after the switch, because the first turn to night is what puts the two effects on
    // the gun camera.
    auto effects = Effects(weapon);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(Enabled(effects), 2);
    EXPECT_TRUE(CreaturesAtNight());

    manager->TurnToNarmal();
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::normal);
    // Read again from the camera, since a list taken earlier would not reveal effects that were
    // added or removed meanwhile.
    effects = Effects(weapon);
    ASSERT_EQ(effects.size(), 2u) << "the effects stay on the gun camera, switched off";
    EXPECT_EQ(Enabled(effects), 0);
    EXPECT_TRUE(CreaturesNormal());

    // Twice on: still one pair of effects, both on again.
    manager->TurnToNightMode();
    manager->TurnToNightMode();
    effects = Effects(weapon);
    EXPECT_EQ(effects.size(), 2u);
    EXPECT_EQ(Enabled(effects), 2);
}

TEST_F(NightVisionTest, EffectsCarryTheAnalogTelevisionThenTheWhiteBalance) {
    WeaponScript* weapon = AddWeapon(sceneCamera->transform());
    manager->TurnToNightMode();
    auto effects = Effects(weapon);
    ASSERT_EQ(effects.size(), 2u);
    // The television effect supplies noise, scan lines and vignette. Its tint stays white, which
    // leaves all colour work to the second effect.
    const engine::PostEffectSettings& tv = effects[0]->settings;
    EXPECT_FLOAT_EQ(tv.noise, 0.32f);
    EXPECT_FLOAT_EQ(tv.scanLineCount, 2000.0f);
    EXPECT_GT(tv.scanLines, 0.0f);
    EXPECT_GT(tv.vignette, 0.0f);
    EXPECT_EQ(tv.tint, glm::vec4(1.0f)) << "the television look adds no colour of its own";

    // tint x brightness is the gain that turns the white point (0.98, 0.47, 0.88) into white.
    const engine::PostEffectSettings& wb = effects[1]->settings;
    // Only the product counts, so how the gain is split between tint and brightness is free. Per
    // channel it is 1 / 0.98 = 1.020, 1 / 0.47 = 2.128 and 1 / 0.88 = 1.136.
    const glm::vec3 gain = glm::vec3(wb.tint) * wb.brightness;
    EXPECT_NEAR(gain.r * 0.98f, 1.0f, 1e-4f);
    EXPECT_NEAR(gain.g * 0.47f, 1.0f, 1e-4f);
    EXPECT_NEAR(gain.b * 0.88f, 1.0f, 1e-4f);
    // The second effect must add no noise or lines of its own, or they would be laid over the
    // picture twice.
    EXPECT_FLOAT_EQ(wb.noise, 0.0f);
    EXPECT_FLOAT_EQ(wb.scanLines, 0.0f);
}

// The creatures change together with the gun camera's effects. Without a weapon the light and the
// state still switch, but the creatures receive no call in either direction.
TEST_F(NightVisionTest, WithoutWeaponOnlyTheLightChanges) {
    manager->TurnToNightMode();
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::night);
    EXPECT_EQ(creatures[0]->switches + creatures[1]->switches, 0);

    manager->TurnToNarmal();
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(creatures[0]->switches + creatures[1]->switches, 0);
}

TEST_F(NightVisionTest, DestroyedLiveWeaponIsNotTouched) {
    // A weapon elsewhere in the scene is used while it lives...
    WeaponScript* elsewhere = AddWeapon(nullptr);
    // This gun is not below the scene camera, so the static reference is the way the manager can
    // reach it.
    WeaponScript::Instance = elsewhere;
    manager->TurnToNightMode();
    EXPECT_EQ(Effects(elsewhere).size(), 2u);
    manager->TurnToNarmal();

    // ...and forgotten once it is destroyed.
    world.Destroy(elsewhere->gameObject());
    // Destroy takes effect with the frame, after which the reference must read as null and not
    // point at a dead weapon.
    Frames(1);
    EXPECT_EQ(WeaponScript::Instance.get(), nullptr);
    manager->TurnToNightMode();
    EXPECT_FLOAT_EQ(light->intensity, 0.5f);
    // With the weapon forgotten, this is the same situation as having none: the light dims and the
    // creatures keep their normal look.
    EXPECT_TRUE(CreaturesNormal());
}

TEST_F(NightVisionTest, MissingMainLightIsLeftAlone) {
    WeaponScript* weapon = AddWeapon(sceneCamera->transform());
    // Clears the WaveManager's reference while the light itself lives on, so its unchanged 1.5 can
    // still be read below.
    wave->mainLight.reset();
    // Has to exist before the switch, or the message about the missing light would not be
    // captured.
    engine::LogCapture logs;
    manager->TurnToNightMode();
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(Enabled(Effects(weapon)), 2) << "the rest of night vision still works";
    EXPECT_TRUE(CreaturesAtNight());
    EXPECT_TRUE(logs.Contains("no main light"));
}

TEST_F(NightVisionTest, CountdownLastsEightSecondsOfScaledTime) {
    WeaponScript* weapon = AddWeapon(sceneCamera->transform());
    manager->StartCountdown();
    EXPECT_TRUE(manager->countdownRunning());
    EXPECT_FLOAT_EQ(manager->countdownRemaining(), 8.0f);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::night);

    // The tolerance of 0.03 s is a little more than one 0.02 s frame, so it does not matter
    // whether the first frame already counts.
    Frames(50 * 4);  // 4 s
    EXPECT_NEAR(manager->countdownRemaining(), 4.0f, 0.03f);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::night);

    // Bullet time slows it down with everything else.
    world.time().timeScale = 0.01;
    // One real second at a scale of 0.01 takes just 0.01 s off the countdown, leaving about 3.99
    // s.
    Frames(50);
    EXPECT_NEAR(manager->countdownRemaining(), 4.0f - 0.01f, 0.03f);
    world.time().timeScale = 1;

    // These 195 frames are 3.9 s and leave about 0.09 s, so the countdown is still running. The
    // next ten frames, 0.2 s, carry it past zero.
    Frames(50 * 4 - 5);
    EXPECT_TRUE(manager->countdownRunning());
    Frames(10);
    EXPECT_FALSE(manager->countdownRunning());
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::normal);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(Enabled(Effects(weapon)), 0);
    EXPECT_TRUE(CreaturesNormal());
}

// After 100 frames about 6 s are left. A second start must give 8 again, neither keeping the 6 nor
// adding up to 14.
TEST_F(NightVisionTest, RestartingTheCountdownStartsFromEightAgain) {
    AddWeapon(sceneCamera->transform());
    manager->StartCountdown();
    Frames(100);
    manager->StartCountdown();
    EXPECT_FLOAT_EQ(manager->countdownRemaining(), 8.0f);
}

// Every way a battle can end while the countdown runs puts the scene back to normal.
struct LeaveCase {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and receive whatever they
    // act on as arguments.
    void (*leave)(NightVisionTest& t, engine::World& world, CameraNightVisionManager* manager,
                  WeaponScript* weapon);
};

// Joins the fixture with the list of exits, so the single test body below runs once per exit on a
// fresh scene.
class NightVisionLeaveTest : public NightVisionTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(NightVisionLeaveTest, LeavingDuringTheCountdownRestoresEverything) {
    WeaponScript* weapon = AddWeapon(sceneCamera->transform());
    auto* game = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    // Set before the countdown starts, so that one of the exits can leave the battle simply by
    // changing this state.
    game->gameState = GameState::Battle;
    manager->StartCountdown();
    // One second of the eight. With the two frames after the exit the countdown is still far from
    // its own end, so a scene back to normal is the work of the exit.
    Frames(50);
    ASSERT_EQ(manager->state, CameraNightVisionManager::State::night);
    // Some exits destroy the weapon or the manager. These references are taken beforehand and can
    // be asked whether their object still lives, which the raw pointers cannot.
    engine::Ref<WeaponScript> gun(weapon);
    engine::Ref<CameraNightVisionManager> live(manager);

    GetParam().leave(*this, world, manager, weapon);
    // Gives a deferred destruction time to happen and the manager a chance to notice a change that
    // nobody reported to it.
    Frames(2);

    // One of the exits destroys the manager itself.
    if (live.alive()) {
        EXPECT_FALSE(live->countdownRunning());
    }
    // The light and the creatures belong to the WaveManager object, which none of the exits
    // destroys, so they can be checked without asking whether they are alive.
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_TRUE(CreaturesNormal());
    // The gun may be gone with the battle; when it is not, its effects are off.
    if (gun.alive()) {
        EXPECT_EQ(Enabled(Effects(gun.get())), 0);
    }
    if (live.alive()) {
        EXPECT_EQ(live->state, CameraNightVisionManager::State::normal);
    }
}

// The exits reach the manager in different ways: a direct call, a changed game state, a lost
// weapon, its object switched off, and the component removed while its scene camera stays.
INSTANTIATE_TEST_SUITE_P(
    Exits, NightVisionLeaveTest,
    testing::Values(
        LeaveCase{"BattleScreenStopsIt", [](NightVisionTest&, engine::World&, CameraNightVisionManager* m,
                                            WeaponScript*) { m->StopCountdown(); }},
        LeaveCase{"BackToTheMenuAfterAWin",
                  [](NightVisionTest&, engine::World& w, CameraNightVisionManager*, WeaponScript*) {
                      // Nothing here calls the manager. It has to see for itself, within the two
                      // frames that follow, that the battle is over.
                      w.FindObjectOfType<GameManager>()->gameState = GameState::Menu;
                  }},
        LeaveCase{"WeaponDestroyed", [](NightVisionTest&, engine::World& w, CameraNightVisionManager*,
                                        WeaponScript* weapon) { w.Destroy(weapon->gameObject()); }},
        LeaveCase{"ManagerDisabled", [](NightVisionTest&, engine::World&, CameraNightVisionManager* m,
                                        WeaponScript*) { m->gameObject()->SetActive(false); }},
        LeaveCase{"ManagerDestroyed", [](NightVisionTest&, engine::World& w, CameraNightVisionManager* m,
                                         WeaponScript*) { w.Destroy(m); }}),
    CaseNamer());

TEST_F(NightVisionTest, ArrowKeysSwitchByHandOnlyWithDeveloperKeys) {
    AddWeapon(sceneCamera->transform());
    // A player's arrow key does nothing: night vision keeps its limit and its once a battle.
    driver->Schedule({world.time().frameCount + 1, engine::PointerAction::Key, {}, "up", {}});
    Frames(1);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::normal);
    // The key is released before the setting changes, so that the second press is a new one and
    // not the first still held down.
    driver->Schedule({world.time().frameCount + 1, engine::PointerAction::KeyUp, {}, "up", {}});
    Frames(1);

    // The manager has been running for some frames already, so it must read the setting when a key
    // arrives.
    world.Service<engine::Environment>().settings.Set("devKeys", true);
    driver->Schedule({world.time().frameCount + 1, engine::PointerAction::Key, {}, "up", {}});
    Frames(1);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::night);
    // Scheduled two frames ahead, hence the two frames below. "up" has not been released, so
    // "down" must work while the other key is still held.
    driver->Schedule({world.time().frameCount + 2, engine::PointerAction::Key, {}, "down", {}});
    Frames(2);
    EXPECT_EQ(manager->state, CameraNightVisionManager::State::normal);
}

}  // namespace
}  // namespace reef::test
